/*
 * Runs whole scene transitions in a simulated engine and checks what they announce, in which order
 * and in which frame. A test boots a scene, hooks a recorder to the fade, the loader's progress,
 * scene activation and the transition events, requests a switch and runs frames until the loader
 * and the fade are both done. Around the normal path it covers refused requests, missing scenes,
 * withheld activation, listeners that throw, stopping, simulated transitions and the start-up
 * handover. Recording has to begin before the request, or before boot when start-up itself is
 * under test, or the first steps are lost.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ads/ads_interop.h"
#include "framework/panels/ordered_views_manager.h"
#include "framework/panels/quit_menu.h"
#include "framework/panels/warning_panel.h"
#include "framework/runtime/delegate.h"
#include "framework/runtime/service_container.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scenes_fixture.h"
#include "framework/scenes/service_fade.h"
#include "framework/scenes/transition_handler.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"

namespace framework {
namespace {

using platform::LogLevel;

// Everything a transition tells the world, in order, with the frame it happened in.
struct Recorder : IFadeCallbackReceiver {
  std::vector<std::string> events;
  // Keeps every reported value, whereas `events` gets one entry for an unbroken run of them.
  std::vector<float> progress;
  std::vector<int> frames;

  // Appends to both lists together, so an index found in `events` is also valid in `frames`.
  void Add(std::string e) {
    events.push_back(std::move(e));
    frames.push_back(static_cast<int>(platform::Time::frameCount()));
  }
  void OnScreenBeganToGetDark() override { Add("dark"); }
  void OnScreenBecameFullyVisible() override { Add("visible"); }
  // Finds the first occurrence only, or -1. The result must not be used as an index into `frames`
  // unless the event is known to have happened.
  int IndexOf(const std::string& e) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == e) return static_cast<int>(i);
    return -1;
  }
};

class TransitionsTest : public ScenesTest {
 protected:
  // At 1/60 second a frame, the half second set here makes each fade last about 30 frames, the
  // figure that the timing checks use. The extra frame at the end lets the booted scene settle
  // before a test acts.
  void Start(const std::string& scene = "StartMenu") {
    UseSettings(R"({"first_scene_name": "StartMenu", "transition_duration": 0.5,
                    "scene_loader_debug": true})");
    Boot(scene);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == scene; }));
    Frames(1);
  }
  // Hooks the recorder to every event of the loader.
  void Record() {
    ServiceFade::AddReceiver(&rec);
    SceneLoaderBase::OnScreenObscured().Add([this] { rec.Add("obscured"); });
    SceneLoaderBase::SubscribeOnLoadProgressChange(progress_listener);
    platform::SceneManager::activeSceneChanged().Connect(
        [this](platform::Scene, platform::Scene to) { rec.Add("activated " + to.name()); });
    platform::Events().Subscribe<TransitionEvent>([this](const TransitionEvent& e) {
      if (e.event == "completed") rec.Add("completed");
    });
  }
  // Until the transition is over and the fade screen is gone.
  bool Finish(int max_frames = 600) {
    // Both conditions are needed: the screen goes on uncovering for about 30 frames after
    // "completed", and stopping there would miss "visible".
    return RunUntil(
        [] { return !SceneLoaderBase::IsLoadingLevel() && !ServiceFade::HasRunningJob(); },
        max_frames);
  }
  // ServiceFade was given a pointer to `rec`, so it has to let go of it before the member is
  // destroyed.
  ~TransitionsTest() override { ServiceFade::RemoveReceiver(&rec); }

  Recorder rec;
  SceneLoaderBase::ProgressListener progress_listener{[this](float p) {
    rec.progress.push_back(p);
    // Joins consecutive reports into one event, so the expected order does not depend on how many
    // frames a load takes. A report after some other event starts a new entry.
    if (rec.events.empty() || rec.events.back() != "progress") rec.Add("progress");
  }};
};

TEST_F(TransitionsTest, MainTransitionRunsItsStepsInOrder) {
  Start();
  Record();
  const int asked = Frame();
  auto handler = SceneLoaderBase::SwitchToScene("Level");
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
  EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "Level");
  ASSERT_TRUE(Finish());

  // Activation has to come after "obscured", or the player would see the scenes being swapped. The
  // second "progress" is the run after activation, which ends with the final value of 1.
  const std::vector<std::string> expected = {"dark",     "obscured",  "progress", "activated Level",
                                             "progress", "completed", "visible"};
  EXPECT_EQ(rec.events, expected);
  EXPECT_EQ(ActiveScene(), "Level");
  // Covering starts in the frame after the request; half a second of real time each way.
  EXPECT_EQ(rec.frames[rec.IndexOf("dark")], asked + 1);
  // The first recorded event is "dark", so this measures the covering alone: 0.5 seconds at 60
  // frames a second is 30 frames, with one frame of tolerance.
  EXPECT_NEAR(rec.frames[rec.IndexOf("obscured")] - rec.frames[0], 30, 1);
  EXPECT_NEAR(rec.frames[rec.IndexOf("visible")] - rec.frames[rec.IndexOf("completed")], 30, 1);
  EXPECT_FLOAT_EQ(rec.progress.front(), 0.01f);
  EXPECT_FLOAT_EQ(rec.progress.back(), 1.f);
  EXPECT_FALSE(ServiceFade::Instance()->gameObject()->activeSelf());
  EXPECT_EQ(LogLines(LogLevel::Info, "Apply TransitionHandlerMain: Level"), 1);
  EXPECT_EQ(LogLines(LogLevel::Info, "Complete TransitionHandlerMain: Level"), 1);
}

// The load phase's reports: main, via the empty scene, simulated.
TEST_F(TransitionsTest, EachKindReportsItsOwnProgress) {
  Start();
  Record();
  SceneLoaderBase::SwitchToScene("Level");
  ASSERT_TRUE(Finish());
  std::vector<float> main = rec.progress;
  ASSERT_GE(main.size(), 3u);
  // Skips the first and last values, which are the fixed 0.01 and 1; the size check above
  // guarantees at least one in between.
  for (size_t i = 1; i + 1 < main.size(); ++i) {
    EXPECT_GE(main[i], 0.05f);  // load progress + 0.05
    EXPECT_LE(main[i], 1.f);
  }

  rec.progress.clear();
  SceneLoaderBase::SwitchViaEmpty("Map");
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ActiveScene(), "Map");
  std::vector<float> via = rec.progress;
  ASSERT_GE(via.size(), 3u);
  EXPECT_FLOAT_EQ(via.front(), 0.01f);
  EXPECT_FLOAT_EQ(via.back(), 1.f);
  // This route has two loads to report on: values up to 0.5 while the old scene gives way to the
  // empty one, and from 0.6 on while the target loads. Both parts must appear between the fixed
  // first and last values.
  bool unload_half = false, load_part = false;
  for (size_t i = 1; i + 1 < via.size(); ++i) {
    unload_half = unload_half || via[i] <= 0.5f;
    load_part = load_part || via[i] >= 0.6f;
  }
  EXPECT_TRUE(unload_half);
  EXPECT_TRUE(load_part);
  EXPECT_EQ(LogLines(LogLevel::Info, "Load empty scene"), 1);

  rec.progress.clear();
  bool changed = false;
  // No scene is loaded here, so there is no progress to report; the null argument means that no ad
  // is requested either.
  SceneLoaderBase::SimulateTransition([&] { changed = true; }, nullptr);
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(changed);
  EXPECT_TRUE(rec.progress.empty());
  EXPECT_EQ(ActiveScene(), "Map");
}

TEST_F(TransitionsTest, WithheldActivationHoldsTheSceneBackUntilAllowed) {
  Start();
  Record();
  // The flag is set before the next frame, in which covering starts, so it is in place before any
  // loading can finish.
  SceneLoaderBase::SwitchToScene("Level")->AllowSceneActivation(false);
  // Six times the length of the fade, enough to show that the transition is being held back and is
  // not just slow.
  Seconds(3);
  EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
  EXPECT_EQ(ActiveScene(), "StartMenu");
  ASSERT_FALSE(rec.progress.empty());
  EXPECT_LT(rec.progress.back(), 1.f);
  EXPECT_EQ(LogLines(LogLevel::Info, "Allow scene activation state changed to False"), 1);

  // Called without an argument it permits the activation, and the waiting transition goes on by
  // itself.
  SceneLoaderBase::GetTransitionHandler()->AllowSceneActivation();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ActiveScene(), "Level");
  EXPECT_FLOAT_EQ(rec.progress.back(), 1.f);
}

TEST_F(TransitionsTest, RefusedRequestsChangeNothing) {
  Start();
  auto first = SceneLoaderBase::SwitchToScene("Level");
  // A second request returns the handler already running, not null, and its target is dropped: the
  // player still arrives in Level.
  EXPECT_EQ(SceneLoaderBase::SwitchToScene("Map"), first);
  EXPECT_EQ(LogLines(LogLevel::Error,
                     "There is still a transition to the scene, so the next transition is "
                     "impossible!"),
            1);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ActiveScene(), "Level");

  for (const char* target : {"", "None"}) {
    // Unlike the busy case, an impossible target gives null, and no transition is registered.
    EXPECT_EQ(SceneLoaderBase::SwitchToScene(target), nullptr);
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
  }
  EXPECT_EQ(LogLines(LogLevel::Error, "Switch to Null scene is impossible!"), 2);
  // A handler serves one transition. The test still holds the finished one, and applying it again
  // is refused.
  EXPECT_EQ(SceneLoaderBase::ApplyTransition(first), nullptr);
  EXPECT_EQ(LogLines(LogLevel::Error,
                     "The current transition is considered completed and cannot be reused."),
            1);
  SceneLoaderBase::SetTargetScene("Map");
  EXPECT_EQ(LogLines(LogLevel::Error, "You can set the target scene only when switching"), 1);
}

TEST_F(TransitionsTest, AMissingSceneFallsBackToTheFirstScene) {
  // Starts in Level so that arriving in StartMenu can only be the fallback at work.
  Start("Level");
  SceneLoaderBase::SwitchToScene("Nowhere");
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ActiveScene(), "StartMenu");
}

TEST_F(TransitionsTest, WithoutAFirstSceneTheNoConnectionPanelShowsAboveTheFade) {
  // Neither the target nor this first scene exists among the fixtures, so the fallback fails as
  // well.
  UseSettings(R"({"first_scene_name": "Gone", "transition_duration": 0.2})");
  Boot("Level");
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Level"; }));
  SceneLoaderBase::SwitchToScene("Nowhere");
  // Runs for a fixed time because this transition never ends, and Finish would only use up its
  // frame limit.
  Seconds(2);
  EXPECT_EQ(LogLines(LogLevel::Error, "First scene Gone are not found."), 1);
  EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());  // stays registered: the screen stays covered
  EXPECT_EQ(ActiveScene(), "Level");
  ASSERT_TRUE(WarningPanel::IsShown());
  ServiceFade* fade = ServiceFade::Instance();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 1.f);
  // Later children of the service canvas are drawn above the fade.
  const auto& children = ServiceContainer::canvas()->children();
  // Gives the position among the canvas children, which decides the drawing order. A panel placed
  // before the fade would be hidden under a fully dark screen.
  auto index = [&](platform::GameObject* go) {
    return std::find(children.begin(), children.end(), go) - children.begin();
  };
  EXPECT_LT(index(fade->gameObject()), index(WarningPanel::Instance()->gameObject()));
  EXPECT_NE(SceneLoaderBase::SwitchToScene("Map"), nullptr);  // the running one
  Frames(10);                                                 // and the program keeps running
}

// The quit question belongs to the start menu: a switch takes it away under the fade, while
// a panel shown for no scene stays.
TEST_F(TransitionsTest, APanelOfAScreenClosesWithIt) {
  Start();
  auto* menu = platform::GameObject::Create("Menu")->AddComponent<QuitMenu>();
  platform::Input::PressKey(platform::KeyCode::Escape);
  Frames(1);
  // A handle tests false once its object is gone, so both panels can be checked after the switch
  // without touching a destroyed one.
  platform::Handle<WarningPanel> question = menu->panel;
  ASSERT_TRUE(question);
  platform::Handle<WarningPanel> service(WarningPanel::Show("Saved", true, false));
  ASSERT_TRUE(service);
  SceneLoaderBase::SwitchToScene("Level");
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Level"; }));
  Frames(1);
  EXPECT_FALSE(question);
  EXPECT_EQ(OrderedViewsManager::topNode(), nullptr);
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(service);
}

TEST_F(TransitionsTest, NoneMethodCoversAndUncoversAtOnce) {
  Start();
  Record();
  const int asked = Frame();
  SceneLoaderBase::SwitchToScene("Level", TransitionMethod::None);
  ASSERT_TRUE(Finish());
  // Covering is instant, so "obscured" comes in the frame after the request, where a timed fade
  // would only begin.
  EXPECT_EQ(rec.frames[rec.IndexOf("obscured")], asked + 1);
  // Uncovering takes no time either, so "visible" shares its frame with "completed".
  EXPECT_EQ(rec.frames[rec.IndexOf("visible")], rec.frames[rec.IndexOf("completed")]);
  EXPECT_EQ(ActiveScene(), "Level");
}

TEST_F(TransitionsTest, AnimationDurationDelaysWatchingTheLoad) {
  Start();
  Record();
  // The zero removes the fade, so the time measured below comes from the animation delay.
  SceneLoaderBase::SwitchToScene("Level", 0)->AnimationDuration(2);
  // The clock is read two frames, about 0.033 seconds, after the request. That leaves about 1.967
  // of the 2 seconds, hence the limit of 1.95.
  Frames(2);
  const double start = platform::Time::realtimeSinceStartupAsDouble();
  ASSERT_TRUE(Finish());
  const int progress_at = rec.IndexOf("activated Level");
  ASSERT_GE(progress_at, 0);
  EXPECT_GE(platform::Time::realtimeSinceStartupAsDouble() - start, 1.95);
}

TEST_F(TransitionsTest, FailingListenersAreLoggedAndTheTransitionGoesOn) {
  Start();
  struct Throwing : IFadeCallbackReceiver {
    void OnScreenBeganToGetDark() override { throw std::runtime_error("dark boom"); }
    void OnScreenBecameFullyVisible() override { throw std::runtime_error("light boom"); }
  } throwing;
  // Added before the recorder, so "dark" and "visible" are recorded only if each receiver's
  // failure is contained separately.
  ServiceFade::AddReceiver(&throwing);
  Record();  // after the throwing one: still told
  int later_listener = 0;
  // Progress listeners differ from fade receivers: one failure ends that round. The recorder's
  // listener subscribed earlier and still gets its values, while the one added after this never
  // does.
  SceneLoaderBase::SubscribeOnLoadProgressChange([](float) { throw std::runtime_error("bad"); });
  SceneLoaderBase::SubscribeOnLoadProgressChange([&](float) { ++later_listener; });
  SceneLoaderBase::SwitchToScene("Level");
  ASSERT_TRUE(Finish());
  // The receiver is a local object, so it must be taken off the list before the test returns.
  ServiceFade::RemoveReceiver(&throwing);
  EXPECT_EQ(ActiveScene(), "Level");
  EXPECT_GE(rec.IndexOf("dark"), 0);
  EXPECT_GE(rec.IndexOf("visible"), 0);
  // At least two, one for going dark and one for becoming visible.
  EXPECT_GE(LogLines(LogLevel::Exception, "ServiceFade"), 2);
  EXPECT_GE(LogLines(LogLevel::Exception, "OnLoadProgressChange"), 2);
  EXPECT_EQ(later_listener, 0);  // the raise ends at the throwing listener
}

TEST_F(TransitionsTest, SimulatedTransitionRunsTheActionOnceTheLoaderIsFree) {
  Start();
  Record();
  // Starts as true, so the check fails both when the action runs too early and when it never runs.
  bool loading_inside = true;
  int asked_ads = 0;
  // The first callable is the action to run under the dark screen, the second requests an ad.
  SceneLoaderBase::SimulateTransition(
      [&] { loading_inside = SceneLoaderBase::IsLoadingLevel(); },
      [&] {
        ++asked_ads;
        AdsInterop::SetFullscreenAdVisible(false);  // refused at once
      });
  ASSERT_TRUE(Finish());
  EXPECT_FALSE(loading_inside);
  EXPECT_EQ(asked_ads, 1);
  EXPECT_EQ(ActiveScene(), "StartMenu");
  EXPECT_EQ(LogLines(LogLevel::Info, "Simulation call Screen Changed event"), 1);

  // An ad on screen already: no new request, and a throwing action is only logged.
  AdsInterop::SetFullscreenAdVisible(true);
  // The action throws, yet Finish must still succeed: the exception is caught and the screen
  // uncovers as usual.
  SceneLoaderBase::SimulateTransition([] { throw std::runtime_error("oops"); },
                                      [&] { ++asked_ads; });
  ASSERT_TRUE(Finish());
  AdsInterop::SetFullscreenAdVisible(false);
  EXPECT_EQ(asked_ads, 1);
  EXPECT_EQ(LogLines(LogLevel::Exception, "On Screen Changed"), 1);
}

TEST_F(TransitionsTest, StopEndsTheTransitionAndClearsTheScreen) {
  Start();
  SceneLoaderBase::SwitchToScene("Level");
  // Ten frames into a fade of about 30, so the stop hits a partly covered screen that has to be
  // cleared.
  Frames(10);
  TransitionHandler::Stop();
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
  EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.f);
  EXPECT_FALSE(ServiceFade::Instance()->gameObject()->activeSelf());
  // Longer than the whole transition would have taken, so staying in StartMenu shows that the load
  // was dropped and not merely delayed.
  Seconds(2);
  EXPECT_EQ(ActiveScene(), "StartMenu");
}

// The start scene is never covered: it shows until the first scene, loaded, takes its place,
// and no loading bar or fade goes over it.
TEST_F(TransitionsTest, StartSceneStaysOnViewUntilTheFirstSceneTakesItsPlace) {
  UseSettings(R"({"first_scene_name": "StartMenu", "transition_duration": 0.5})");
  // Done by hand and not through Start, because the recorder must be listening before the boot
  // begins the transition.
  Record();
  Boot("InitScene");
  bool covered = false;
  // The limit of 10 frames is part of the check: a half-second fade would need about 30 and run
  // out of it.
  ASSERT_TRUE(RunUntil(
      [&] {
        // The fade may not have been created yet, so a null instance counts as not covered.
        auto* fade = ServiceFade::Instance();
        if (fade && fade->gameObject()->activeSelf() && ServiceFade::CurrentAlpha() > 0)
          covered = true;
        return !SceneLoaderBase::IsLoadingLevel() && ActiveScene() == "StartMenu";
      },
      10));
  EXPECT_FALSE(covered);
  EXPECT_EQ(rec.IndexOf("dark"), -1);
  const int obscured = rec.IndexOf("obscured"), activated = rec.IndexOf("activated StartMenu"),
            completed = rec.IndexOf("completed"), visible = rec.IndexOf("visible");
  ASSERT_GE(obscured, 0);
  // "obscured" is still announced although nothing goes dark, so listeners that prepare for the
  // new scene get their turn before it is activated.
  EXPECT_LT(obscured, activated);
  EXPECT_LT(activated, visible);
  ASSERT_GE(completed, 0);
  EXPECT_EQ(rec.frames[visible], rec.frames[activated]);
  EXPECT_EQ(rec.frames[completed], rec.frames[activated]);
  ASSERT_FALSE(rec.progress.empty());
  EXPECT_FLOAT_EQ(rec.progress.back(), 1.f);

  // Every later switch still covers the screen over the default duration.
  SceneLoaderBase::SwitchToScene("Level");
  // "dark" comes in the frame after the request; the second frame leaves a margin.
  Frames(2);
  EXPECT_GE(rec.IndexOf("dark"), 0);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ActiveScene(), "Level");
}

// The settings name StartMenu as the first scene, but only a boot into InitScene hands over to it;
// booting straight into another scene leaves the player there.
TEST_F(TransitionsTest, AnotherStartSceneStays) {
  Start("Level");
  Seconds(2);
  EXPECT_EQ(ActiveScene(), "Level");
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
}

TEST_F(TransitionsTest, ANewFadeInterruptsTheRunningOne) {
  Start();
  Record();
  int first = 0, second = 0;
  ServiceFade::FadeScreen(1, 1, [&] { ++first; });
  // Five frames of a one-second fade, so the screen is partly dark, strictly between 0 and 1.
  Frames(5);
  const float halfway = ServiceFade::CurrentAlpha();
  EXPECT_GT(halfway, 0.f);
  EXPECT_LT(halfway, 1.f);
  ServiceFade::FadeScreen(0, 0, [&] { ++second; });
  // The interrupted fade still runs its callback, so whoever waits for it is not left hanging. The
  // new one has no duration and finishes within the call.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(LogLines(LogLevel::Warning, "The current dimming operation is interrupted"), 1);
  EXPECT_FALSE(ServiceFade::Instance()->gameObject()->activeSelf());
  EXPECT_EQ(rec.events.back(), "visible");
}

// Without the fade template only the picture is missing: every step still comes.
TEST(TransitionsWithoutFade, CallbacksComeAtOnce) {
  RegisterFrameworkComponents();
  platform::EngineOptions o;
  // The fixtures folder serves as assets root, so the fade template cannot be found. The engine is
  // built here because the common fixture uses the game's own assets.
  o.assets_root = RC_FIXTURES_DIR;
  o.scenes_root = RC_FIXTURES_DIR "/loader_scenes";
  o.persistent_prefs = false;
  o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
  platform::Engine engine(std::move(o));
  platform::LogCapture log;
  KRYSettings::UseSettingsText(R"({"first_scene_name": "StartMenu"})", "test");
  InstallFrameworkHooks(engine);
  engine.Boot("Level");
  engine.RunFrames(5);
  int called = 0;
  ServiceFade::FadeScreen(1, 0.5f, [&] { ++called; });
  // The callback has run before FadeScreen returns, although half a second was asked for, because
  // there is no picture to animate.
  EXPECT_EQ(called, 1);
  SceneLoaderBase::SwitchToScene("Map");
  // Bounded to 60 frames, so a step that waited for the missing fade would fail the check below
  // and not hang the test.
  for (int i = 0; i < 60 && SceneLoaderBase::IsLoadingLevel(); ++i)
    engine.RunFrame();
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Map");
}

}  // namespace
}  // namespace framework
