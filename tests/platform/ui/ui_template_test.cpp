/*
 * Instantiates the "ui/Panel" template under a canvas and checks its fields, layout, object
 * references and response to taps, then compares a copy of a live instance with its original.
 * Load() also sets `canvas_`, so it has to run before a test uses that field. The expected
 * rectangles depend on the fixture's 1920x1080 screen.
 */
#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_fixture.h"

namespace platform::test {
namespace {

class CanvasTemplateTest : public UiTest {
 protected:
  GameObject* Load() {
    canvas_ = MakeCanvas("Canvas")->gameObject();
    return Instantiate(Resources::LoadTemplate("ui/Panel"), canvas_);
  }
  // Searches direct children only and returns the first match, or null; deeper objects take nested
  // calls, as with "SoundCheck" under "Sound".
  static GameObject* Child(GameObject* go, const char* name) {
    for (GameObject* c : go->children())
      if (c->name() == name) return c;
    return nullptr;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(CanvasTemplateTest, FieldsLayoutAndBehaviourComeFromTheFile) {
  // The capture has to exist before Load(), so that messages logged while the template is read are
  // counted.
  LogCapture log;
  GameObject* panel = Load();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);

  // A margin of 50 on each side: 1920 - 2 * 50 = 1820 and 1080 - 2 * 50 = 980.
  EXPECT_EQ(panel->GetComponent<RectTransform>()->WorldRect(), (Rect{50, 50, 1820, 980}));
  auto* image = panel->GetComponent<Image>();
  EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_EQ(image->fillMethod, Image::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
  EXPECT_EQ(image->fillOrigin, 2);
  EXPECT_FALSE(image->fillClockwise);
  EXPECT_TRUE(image->preserveAspect);
  EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.5f);

  auto* title = Child(panel, "Title")->GetComponent<Text>();
  EXPECT_EQ(title->text, "Hello");
  EXPECT_EQ(title->fontSize, 40);
  EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(title->horizontalOverflow, HorizontalWrapMode::Overflow);
  EXPECT_EQ(title->fontStyle, FontStyle::Bold);
  EXPECT_FALSE(title->raycastTarget);
  // Centred across the screen, as 660 + 600 / 2 = 960. Its upper edge, 930 + 80 = 1010, lies 20
  // inside the panel's, 50 + 980 = 1030.
  EXPECT_EQ(title->rectTransform()->WorldRect(), (Rect{660, 930, 600, 80}));

  // The button works, with its target graphic and tint from the file.
  auto* play = Child(panel, "Play")->GetComponent<Button>();
  EXPECT_EQ(play->targetGraphic.Get(), Child(panel, "Play")->GetComponent<Image>());
  EXPECT_EQ(play->colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
  int clicks = 0;
  play->onClick.AddListener([&clicks] { ++clicks; });
  // The middle of the screen, which is also the middle of the panel.
  Tap({960, 540});
  EXPECT_EQ(clicks, 1);

  // The toggles share the group the file names.
  auto* sound = Child(panel, "Sound")->GetComponent<Toggle>();
  auto* music = Child(panel, "Music")->GetComponent<Toggle>();
  EXPECT_EQ(sound->group.Get(), Child(panel, "Options")->GetComponent<ToggleGroup>());
  EXPECT_EQ(sound->graphic.Get(),
            Child(Child(panel, "Sound"), "SoundCheck")->GetComponent<Image>());
  EXPECT_FALSE(sound->isOn());
  EXPECT_TRUE(music->isOn());
  // The first 50 is the panel's own offset and the rest lies within the panel, so the tap lands at
  // {190, 190}. Only "Sound" is tapped; "Music" going off shows that the group links the two.
  Tap({50 + 100 + 40, 50 + 100 + 40});
  EXPECT_TRUE(sound->isOn());
  EXPECT_FALSE(music->isOn());

  auto* list = Child(panel, "List")->GetComponent<ScrollRect>();
  EXPECT_EQ(list->content.Get(),
            Child(Child(panel, "List"), "Items")->GetComponent<RectTransform>());
  EXPECT_FALSE(list->horizontal);
  EXPECT_FALSE(list->inertia);
  EXPECT_EQ(list->normalizedPosition().y, 1) << "the items start at the top";
}

// Copies go through the same fields, so a copy dumps exactly like its original.
TEST_F(CanvasTemplateTest, CopyOfALiveInstanceKeepsEveryField) {
  GameObject* panel = Load();
  // The source here is a live object, not a template. The copy gets the same parent as the
  // original, so its world rectangle must come out the same.
  GameObject* copy = Instantiate(panel, canvas_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DumpObject(copy), DumpObject(panel));
  EXPECT_EQ(copy->GetComponent<RectTransform>()->WorldRect(), (Rect{50, 50, 1820, 980}));
}

}  // namespace
}  // namespace platform::test
