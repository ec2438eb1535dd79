/*
 * Shows message panels built from templates and checks their widgets, their place on the service
 * canvas, and how they close. WarningPanel keeps one registered instance that its static calls act
 * on, while earlier panels may still be on screen. Hiding marks a panel as disposed at once, but a
 * templated panel is destroyed only after its closing animation, so tests check the flag first and
 * run time before checking the object. Later tests cover the quit question, panels without
 * templates, and whether texts fit their boxes on several screen shapes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework_runtime.h"
#include "framework/localization/languages.h"
#include "framework/panels/key_listener.h"
#include "framework/panels/ordered_views_manager.h"
#include "framework/panels/pause_manager.h"
#include "framework/panels/quit_menu.h"
#include "framework/panels/warning_panel.h"
#include "framework/runtime/service_container.h"
#include "framework/values/language.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/motion/motion_components.h"
#include "platform/render/render_test_support.h"
#include "platform/ui/canvas.h"

namespace framework {
namespace {

using platform::GameObject;

// Reads the game's own templates, so they are checked too.
class MessagePanelsTest : public ::testing::Test {
 protected:
  // The engine member already exists when this body runs; what matters is that the components are
  // registered before a test builds its first panel.
  MessagePanelsTest() {
    RegisterFrameworkComponents();
    platform::RegisterMotionComponents();  // the panel's animator
  }
  // The simulated clock moves 1/60 of a second per frame, so timing does not depend on the
  // machine. Preferences are not persistent, so runs do not affect each other.
  static platform::EngineOptions Options(const char* root) {
    platform::EngineOptions o;
    o.assets_root = root;
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  void Seconds(float s) {
    // Rounds to the nearest frame, so 1.9 seconds is 114 frames even if the float product falls
    // just short of it.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
      engine.RunFrame();
  }
  // Looks at the whole parent chain, so a widget inside a hidden group counts as not shown. A null
  // component does too.
  static bool Shown(const platform::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
  }

  platform::Engine engine{Options(RC_FIXTURES_DIR "/../../assets")};
  platform::LogCapture log;
};

TEST_F(MessagePanelsTest, ShowBuildsThePanelOnTheServiceCanvas) {
  WarningPanel* p = WarningPanel::Show("Hello", true);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->is_empty_prefab);
  EXPECT_TRUE(WarningPanel::IsShown());
  EXPECT_EQ(p->gameObject()->parent(), ServiceContainer::canvas());
  EXPECT_TRUE(Shown(p->warning_text.Get()));
  EXPECT_EQ(p->warning_text->text, "Hello");
  EXPECT_FALSE(Shown(p->tigle_text.Get()));
  EXPECT_FALSE(Shown(p->accept_button.Get()));
  EXPECT_EQ(OrderedViewsManager::topNode(), nullptr);  // above the fade: no ordered view
  EXPECT_TRUE(p->animator->IsTriggerSet("Show"));
}

TEST_F(MessagePanelsTest, BelowTheFadeItGoesFirstAndJoinsTheOrderedViews) {
  // With another child already on the canvas, index 0 proves that the panel was moved in front of
  // it in the order and not just appended.
  GameObject::Create("Fade", ServiceContainer::canvas());
  WarningPanel* p = WarningPanel::Show(false, true);
  EXPECT_EQ(p->gameObject()->GetSiblingIndex(), 0);
  ASSERT_NE(OrderedViewsManager::topNode(), nullptr);
  EXPECT_EQ(OrderedViewsManager::topNode()->raw, p);
  p->HideMessage();
  Seconds(0.6f);
  EXPECT_EQ(OrderedViewsManager::topNode(), nullptr);
}

TEST_F(MessagePanelsTest, TwoShowsLeaveTwoPanelsAndHideTakesTheNewest) {
  // Handles turn empty when their object is destroyed, so they can still be tested afterwards,
  // where a raw pointer would dangle.
  platform::Handle<WarningPanel> first = WarningPanel::Show(true);
  platform::Handle<WarningPanel> second = WarningPanel::Show(true);
  ASSERT_NE(first.Get(), second.Get());
  WarningPanel::Hide();
  EXPECT_TRUE(second->disposed);
  EXPECT_FALSE(first->disposed);
  // Nothing is registered now, although the first panel is still on screen: IsShown speaks for the
  // registered panel, not for each one that exists.
  EXPECT_FALSE(WarningPanel::IsShown());
  EXPECT_TRUE(second->animator->IsTriggerSet("Hide") || second->animator->IsInState("Hide"));
  // Brackets the moment of destruction: the panel still exists after 24 frames and is gone after
  // 36.
  Seconds(0.4f);
  EXPECT_TRUE(second);
  Seconds(0.2f);
  EXPECT_FALSE(second);
  EXPECT_TRUE(first);
}

TEST_F(MessagePanelsTest, OrderedPanelsStackAndTheOlderComesBack) {
  platform::Handle<WarningPanel> first = WarningPanel::Show(false, true);
  WarningPanel* second = WarningPanel::Show(false, true);
  EXPECT_FALSE(first->gameObject()->activeSelf());  // hidden beneath the newer one
  second->HideMessage();
  // Past the closing time seen above, so the newer panel has gone and the older one has been
  // brought back.
  Seconds(0.6f);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(WarningPanel::Instance(), first.Get());  // shown again, registered again
  EXPECT_TRUE(first->animator->IsTriggerSet("Show") || first->animator->IsInState("Show"));
}

TEST_F(MessagePanelsTest, TryLaterKeepsARegisteredPanel) {
  WarningPanel* p = WarningPanel::Show("Mine", true);
  // A registered panel is returned as it is, with its own text, so a general error message does
  // not replace a more specific one.
  EXPECT_EQ(WarningPanel::ShowWarningTryLater(), p);
  EXPECT_EQ(p->warning_text->text, "Mine");
  WarningPanel::Hide();
  WarningPanel* fresh = WarningPanel::ShowWarningTryLater();
  // No frame has run since Hide, so the old panel still exists while it closes. The two addresses
  // can therefore be compared, and a new panel cannot have reused the old one's memory.
  EXPECT_NE(fresh, p);
  EXPECT_EQ(fresh->warning_text->text, "Oh, something broken. Please try again later.");
}

TEST_F(MessagePanelsTest, ReadyMadeFormsFollowTheLanguage) {
  struct Case {
    const char* locale;
    const char* please_wait;
    const char* update;
  };
  // Texts fall back one by one: German has its own wait text but takes the English update text.
  // The locale may come with an encoding suffix or without one.
  const Case cases[] = {
      {"ru_RU.UTF-8", "Пожалуйста, подождите", "Пожалуйста, обновите игру!"},
      {"de_DE.UTF-8", "Warten Sie mal", "Please update!"},
      {"pt_BR", "Por favor aguarde", "Please update!"},
      {"", "Please wait", "Please update!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // Must be set before the panel is shown, since the text is read straight afterwards with no
    // frame in between.
    engine.app().system_language = c.locale;
    WarningPanel* wait = WarningPanel::ShowPleaseWait();
    EXPECT_EQ(wait->warning_text->text, c.please_wait);
    EXPECT_TRUE(wait->endless_process_enabled);
    EXPECT_TRUE(Shown(wait->process_indicator.Get()));
    WarningPanel* update = WarningPanel::ShowUpdateApplication();
    EXPECT_EQ(update->warning_text->text, c.update);
    EXPECT_TRUE(Shown(update->accept_button.Get()));
    update->accept_button->onClick.Invoke();  // not Android: it only closes
    EXPECT_TRUE(update->disposed);
  }
}

TEST_F(MessagePanelsTest, PleaseWaitClosesOnATapOutside) {
  WarningPanel* p = WarningPanel::ShowPleaseWait();
  Seconds(0.5f);
  // The endless indicator both fills and turns, so after half a second neither value may still be
  // 0.
  const float fill = p->process_indicator->fillAmount;
  EXPECT_GT(fill, 0.f);
  EXPECT_NE(p->process_indicator->transform().localEulerAngles().z, 0.f);
  p->fade->Click();
  EXPECT_TRUE(p->disposed);
}

TEST_F(MessagePanelsTest, NoConnectionShowsTheBlinkingPicture) {
  WarningPanel* p = WarningPanel::ShowNoConnection();
  ASSERT_TRUE(Shown(p->image.Get()));
  EXPECT_EQ(p->image->sprite.path(), "Nointernet");
  EXPECT_NE(p->image->sprite.Get(), nullptr);
  Seconds(0.5f);
  // The blink works through the picture's alpha, so part way through it must have dropped below 1.
  EXPECT_LT(p->image->color.a, 1.f);
  int accepted = 0;
  p->OnAccept([&] { ++accepted; }, false);
  p->image->gameObject()->GetComponent<PointerClickHandler>()->Click();
  EXPECT_EQ(accepted, 1);  // the picture is a big accept button
}

TEST_F(MessagePanelsTest, CancelClosesOncePerClickHoweverOftenSet) {
  WarningPanel* p = WarningPanel::Show(true);
  int cancels = 0;
  p->OnCancel([&] { ++cancels; }, true)->OnCancel(nullptr, true);
  // One listener is the callback and the other closes the panel. The second OnCancel adds neither:
  // its callback is null and closing is already set up, where a duplicate would make three.
  EXPECT_EQ(p->cancel_button->onClick.listenerCount(), 2);
  p->cancel_button->onClick.Invoke();
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(p->disposed);
}

TEST_F(MessagePanelsTest, ToggleSetterAndValue) {
  WarningPanel* p = WarningPanel::Show(true);
  bool seen = true;
  p->SetToggle(
      "Again?", [&](bool v) { seen = v; }, false);
  // Starts as the opposite of the toggle's state, so a getter that reports success without writing
  // the value is caught.
  bool value = true;
  ASSERT_TRUE(p->TryGetToggleValue(value));
  EXPECT_FALSE(value);
  EXPECT_EQ(p->toggle_text->text, "Again?");
  p->toggle->SetIsOn(true);
  EXPECT_TRUE(seen);
  p->SetToggle("");
  EXPECT_FALSE(Shown(p->toggle.Get()));
}

TEST_F(MessagePanelsTest, TimedHideRunsOnRealTimeWhilePaused) {
  // Paused before the panel exists, so the two-second delay runs entirely under the pause. The
  // checks at 1.9 and 2.1 seconds bracket it.
  PauseManager::SetPause(true);
  WarningPanel* p = WarningPanel::Show(true)->HideMessage(2);
  Seconds(1.9f);
  EXPECT_FALSE(p->disposed);
  Seconds(0.2f);
  EXPECT_TRUE(p->disposed);
}

TEST_F(MessagePanelsTest, ProgressReplacesTheEndlessOne) {
  WarningPanel* p = WarningPanel::Show(true)->SetEndlessProgress();
  p->SetProgress(0.4f);
  EXPECT_FALSE(p->endless_process_enabled);
  // Running on for twelve frames shows that the endless animation has really stopped; if it were
  // still active it would overwrite the 0.4.
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(p->process_indicator->fillAmount, 0.4f);
  p->HideProgressIndicator();
  EXPECT_FALSE(Shown(p->process_indicator.Get()));
}

TEST_F(MessagePanelsTest, QuitMenuBackKeyShowsThenHidesTheQuestion) {
  auto* menu = GameObject::Create("Menu")->AddComponent<QuitMenu>();
  auto back = [&] {
    platform::Input::PressKey(platform::KeyCode::Escape);
    engine.RunFrame();
  };
  back();
  ASSERT_TRUE(WarningPanel::IsShown());
  // The menu lets go of its own handle when the question is hidden, so the test keeps another to
  // follow the object to its end.
  platform::Handle<WarningPanel> question = menu->panel;
  ASSERT_TRUE(question);
  EXPECT_EQ(question->warning_text->text, "Do you want to quit ?");
  EXPECT_EQ(question->gameObject()->GetSiblingIndex(), 0);  // beneath the fade
  EXPECT_EQ(OrderedViewsManager::topNode()->raw, question.Get());
  EXPECT_TRUE(Shown(question->cancel_button.Get()));

  back();
  EXPECT_TRUE(question->disposed);
  // The menu's handle is empty at once, while the question itself lives on until its closing
  // animation ends.
  EXPECT_FALSE(menu->panel);
  Seconds(0.6f);
  EXPECT_FALSE(question);

  back();  // a new question
  ASSERT_TRUE(menu->panel);
  menu->panel->accept_button->onClick.Invoke();
  EXPECT_TRUE(platform::Application::isQuitRequested());
  // Accepting requests the quit but does not dispose of the panel, unlike the back key.
  EXPECT_FALSE(menu->panel->disposed);  // accepting leaves it open
}

// Without templates everything still answers, doing nothing visible.
TEST(BareMessagePanels, MissingTemplatesGiveBareComponents) {
  RegisterFrameworkComponents();
  platform::EngineOptions o;
  o.assets_root = RC_FIXTURES_DIR;
  o.persistent_prefs = false;
  o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
  // The options are moved because they own the clock through a unique_ptr and cannot be copied.
  platform::Engine engine(std::move(o));
  platform::LogCapture log;
  platform::Handle<WarningPanel> p = WarningPanel::Show("x", true);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->is_empty_prefab);
  // Each setter returns the panel even when it has no widget to change, so callers can chain calls
  // without checking what the panel contains.
  p->SetTitle("t")->OnAccept(nullptr)->SetEndlessProgress()->HideMessage(1);
  bool v = false;
  EXPECT_FALSE(p->TryGetToggleValue(v));
  // Still -20 after HideMessage(1), so the bare panel has not stored the one-second delay.
  EXPECT_EQ(p->close_delay, -20);
  WarningPanel::Hide();
  // A bare panel has no closing animation to wait for, so a single frame is enough to remove it.
  engine.RunFrame();
  EXPECT_FALSE(p);
  EXPECT_TRUE(ServiceContainer::gameObject());  // the container stays
}

// Walks the tree depth first, adding an object's own texts before its children's. Inactive objects
// are included, so the caller has to filter them out.
void CollectLabels(platform::GameObject* go, std::vector<platform::Text*>& out) {
  for (platform::Text* t : go->GetComponents<platform::Text>())
    out.push_back(t);
  for (platform::GameObject* child : go->children())
    CollectLabels(child, out);
}

// Every label of the ready-made panels stays inside its box, in both languages, on a 16:9
// desktop, a 19.5:9 phone and a 4:3 tablet, with the game's own templates and fonts.
TEST(PanelTextsFit, EveryLabelStaysInsideItsBox) {
  struct Shape {
    int width, height;
  };
  struct Form {
    const char* name;
    // Stored as a function because the panel can be built only once the engine for that turn of
    // the loop exists and its language is set.
    std::function<WarningPanel*()> show;
  };
  const Form forms[] = {
      {"try later", [] { return WarningPanel::ShowWarningTryLater(); }},
      {"please wait", [] { return WarningPanel::ShowPleaseWait(); }},
      {"update", [] { return WarningPanel::ShowUpdateApplication(); }},
      {"toggle",
       [] {
         // The fullest form: a message, a toggle and both buttons at once. Its message and toggle
         // label are written out here, so they stay Russian in both language turns.
         return WarningPanel::Show("Рекомендуется использовать только сеть WiFi", true)
             ->SetToggle("Использовать WiFi сеть", nullptr, true)
             ->OnAccept(nullptr, true)
             ->OnCancel(nullptr, true);
       }},
  };
  for (const Shape shape : {Shape{1920, 1080}, Shape{2340, 1080}, Shape{1000, 750}})
    for (const Language lang : {Language::English, Language::Russian})
      for (const Form& form : forms) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " +
                     std::string(LanguageName(lang)) + " " + form.name);
        // A fresh engine for each of the 24 combinations (3 shapes, 2 languages, 4 forms), so no
        // panel or canvas scale carries over. The components are registered again on each turn,
        // before the panel is built.
        platform::test::RenderFixture f({"", shape.width, shape.height}, RC_ASSETS_DIR);
        RegisterFrameworkComponents();
        platform::RegisterMotionComponents();
        // Comes before the panel is shown, because the ready-made forms choose their texts as they
        // are built.
        Languages::SetLanguage(lang);
        WarningPanel* panel = form.show();
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->is_empty_prefab);
        f.Frame();
        f.Frame();
        int labels = 0;
        std::vector<platform::Text*> all;
        CollectLabels(panel->gameObject(), all);
        for (platform::Text* label : all) {
          if (!label->gameObject()->activeInHierarchy() || label->text.empty()) continue;
          ++labels;
          // The drawn text is measured in pixels and the box in canvas units, so the box is scaled
          // up before comparing. With a scale of 0.5, a box 400 wide allows 201 pixels; the extra
          // one absorbs rounding.
          const float scale = label->canvas()->rootCanvas()->scaleFactor();
          const platform::Rect box = label->rectTransform()->rect();
          EXPECT_LE(label->image().width, box.width * scale + 1) << label->text;
          EXPECT_LE(label->image().height, box.height * scale + 1) << label->text;
        }
        // Without this, a form whose labels were all hidden would pass with nothing measured.
        EXPECT_GT(labels, 0);
      }
}

}  // namespace
}  // namespace framework
