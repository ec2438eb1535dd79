/*
 * Checks the widgets that display loading progress as an image fill, a percent text and the right
 * edge of a rectangle. The fixture builds one of each under an inactive root; enabling the root
 * resets them and makes them listen, and SceneLoaderBase::ChangeLoadProgress then feeds them
 * values. The last test sends a value to the widgets that ServiceFade builds for itself.
 */
#include "framework/scenes/loading_widgets.h"

#include <gtest/gtest.h>

#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scenes_fixture.h"
#include "framework/scenes/service_fade.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace framework {
namespace {

using platform::GameObject;
using platform::Vec2;

class LoadingWidgetsTest : public ScenesTest {
 protected:
  void SetUp() override {
    Boot("Level");
    RunUntil([] { return platform::SceneManager::GetActiveScene().name() == "Level"; });
    // The widgets are built inactive so their references are in before they enable.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    root = GameObject::Create("Widgets");
    root->SetActive(false);
    root->SetParent(canvas);
    platform::RectTransform::Of(root);
    image = root->AddComponent<platform::Image>();
    image->type = platform::Image::Type::Filled;
    // This value, the text "old" and the anchor {0.6, 0.8} differ from the reset state, so a
    // widget that fails to reset itself is noticed.
    image->fillAmount = 0.7f;
    indicator = root->AddComponent<LoadingIndicator>();
    indicator->indicator = image;

    GameObject* label = GameObject::Create("Label");
    // Parented before the widget is added, so the inactive root keeps the widget from enabling
    // until percent_field is set.
    label->SetParent(root);
    text = label->AddComponent<platform::Text>();
    text->text = "old";
    percent = label->AddComponent<LoadingPercent>();
    percent->percent_field = text;

    GameObject* bar = GameObject::Create("Bar");
    bar->SetParent(root);
    box = platform::RectTransform::Of(bar);
    box->SetAnchorMax({0.6f, 0.8f});
    bar->AddComponent<LoadingProgressRect>();
  }

  // Plain pointers to objects in the scene; they must not be used once root has been destroyed.
  GameObject* root = nullptr;
  platform::Image* image = nullptr;
  platform::Text* text = nullptr;
  platform::RectTransform* box = nullptr;
  LoadingIndicator* indicator = nullptr;
  LoadingPercent* percent = nullptr;
};

TEST_F(LoadingWidgetsTest, EnablingResetsEveryWidget) {
  root->SetActive(true);
  EXPECT_EQ(image->fillAmount, 0.f);
  EXPECT_EQ(text->text, "") << "empty until the first progress value";
  // An x of 0 gives the bar no extent, and y goes from 0.8 to 1, so the reset replaces both parts.
  EXPECT_EQ(box->anchorMax(), (Vec2{0, 1}));
}

TEST_F(LoadingWidgetsTest, EachProgressValueMovesEveryWidget) {
  root->SetActive(true);
  // The fraction is multiplied by 100 and shown with one decimal: 0.456 gives 45.6 %, and whole
  // values keep their .0.
  const struct {
    float p;
    const char* percent;
  } cases[] = {
      {0.f, "0.0 %"}, {0.01f, "1.0 %"}, {0.456f, "45.6 %"}, {0.5f, "50.0 %"}, {1.f, "100.0 %"}};
  for (const auto& c : cases) {
    SceneLoaderBase::ChangeLoadProgress(c.p);
    EXPECT_FLOAT_EQ(image->fillAmount, c.p);
    EXPECT_EQ(text->text, c.percent);
    EXPECT_EQ(box->anchorMax(), (Vec2{c.p, 1}));
  }
}

TEST_F(LoadingWidgetsTest, DisabledWidgetsStopListening) {
  root->SetActive(true);
  SceneLoaderBase::ChangeLoadProgress(0.3f);
  root->SetActive(false);
  // Sent while the root is inactive, so the widgets must still show the 0.3 from before.
  SceneLoaderBase::ChangeLoadProgress(0.9f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.3f);
  EXPECT_EQ(text->text, "30.0 %");
  EXPECT_EQ(box->anchorMax(), (Vec2{0.3f, 1}));

  // Destroyed widgets must be gone from the event (a sanitizer build sees a stale call).
  root->SetActive(true);
  // Destruction is completed as frames advance, so one frame passes before the next value is sent.
  // The root is enabled again first, so that the widgets are listening when they are destroyed.
  platform::Object::Destroy(root);
  Frames(1);
  SceneLoaderBase::ChangeLoadProgress(0.5f);
}

TEST_F(LoadingWidgetsTest, FadeScreenTemplateWiresItsLoadingWidgets) {
  ServiceFade::FadeScreen(1, 0, nullptr);
  ServiceFade* fade = ServiceFade::Instance();
  ASSERT_NE(fade, nullptr);
  ASSERT_TRUE(fade->fade_group);
  ASSERT_TRUE(fade->background);
  // The three channels add up to 3 at most, so a sum below 1.5 means they average under half
  // brightness.
  EXPECT_LT(fade->background->color.r + fade->background->color.g + fade->background->color.b, 1.5f)
      << "a deep colour behind white text";
  ServiceFade::ShowLoadingUI();
  auto* bar = fade->gameObject()->GetComponentInChildren<LoadingIndicator>();
  auto* label = fade->gameObject()->GetComponentInChildren<LoadingPercent>();
  auto* rect = fade->gameObject()->GetComponentInChildren<LoadingProgressRect>();
  // Fatal assertions, because the lines below dereference these pointers.
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(rect, nullptr);
  ASSERT_TRUE(bar->indicator);
  ASSERT_TRUE(label->percent_field);

  // One value has to reach the three widgets: a fill of 0.25, the text 25.0 % and a right anchor
  // at 0.25.
  SceneLoaderBase::ChangeLoadProgress(0.25f);
  EXPECT_FLOAT_EQ(bar->indicator->fillAmount, 0.25f);
  EXPECT_EQ(bar->indicator->fillMethod, platform::Image::FillMethod::Horizontal);
  EXPECT_EQ(label->percent_field->text, "25.0 %");
  EXPECT_EQ(rect->gameObject()->GetComponent<platform::RectTransform>()->anchorMax(),
            (Vec2{0.25f, 1}));
}

}  // namespace
}  // namespace framework
