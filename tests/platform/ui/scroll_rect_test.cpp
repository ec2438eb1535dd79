/*
 * Scrolls content under a smaller masked view, by drag and by normalized position, and checks
 * where the content ends up. The fixture builds the view, the content and a listener that collects
 * reported positions in values_. The content can travel 1200 - 400 = 800 across and 800 - 400 =
 * 400 up, and moves to negative positions as the normalized value rises from 0 to 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_fixture.h"

namespace platform::test {
namespace {

// A 400x400 view at (100, 100) over 1200x800 content whose lower left starts at the view's.
class ScrollRectTest : public UiTest {
 protected:
  ScrollRectTest() {
    GameObject* canvas = MakeCanvas("Canvas")->gameObject();
    view_ = MakeBox(canvas, "View", {0, 0}, {100, 100}, {400, 400});
    view_->gameObject()->AddComponent<Image>();
    view_->gameObject()->AddComponent<RectMask2D>();
    content_ = MakeBox(view_->gameObject(), "Content", {0, 0}, {0, 0}, {1200, 800});
    scroll_ = view_->gameObject()->AddComponent<ScrollRect>();
    scroll_->content = content_;
    scroll_->onValueChanged.AddListener([this](Vec2 v) { values_.push_back(v); });
  }
  // The path needs at least one point. With frames set, an engine frame follows each move so that
  // the drag takes time, as the flick test needs; otherwise no time passes.
  void Drag(std::vector<Vec2> path, bool frames = false) {
    Press(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
      Move(path[i]);
      if (frames) engine_.RunFrame();
    }
    Release(path.back());
  }

  RectTransform* view_;
  RectTransform* content_;
  ScrollRect* scroll_;
  std::vector<Vec2> values_;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheContentEnds) {
  EXPECT_EQ(scroll_->normalizedPosition(), (Vec2{0, 0}));
  scroll_->SetNormalizedPosition({1, 1});
  EXPECT_EQ(content_->anchoredPosition(), (Vec2{-800, -400}));
  scroll_->SetNormalizedPosition({0.5f, 0.25f});
  EXPECT_EQ(content_->anchoredPosition(), (Vec2{-400, -100}));
  EXPECT_EQ(scroll_->normalizedPosition(), (Vec2{0.5f, 0.25f}));
  scroll_->SetVerticalNormalizedPosition(1);
  EXPECT_EQ(scroll_->normalizedPosition(), (Vec2{0.5f, 1}));
  // One report for each change, holding both axes even when just one was set.
  EXPECT_EQ(values_, (std::vector<Vec2>{{1, 1}, {0.5f, 0.25f}, {0.5f, 1}}));
}

TEST_F(ScrollRectTest, DragFollowsTheFingerOnEnabledAxesAndStopsAtTheEdges) {
  scroll_->vertical = false;
  Drag({{300, 300}, {280, 330}, {200, 360}});
  EXPECT_EQ(content_->anchoredPosition(), (Vec2{-100, 0}));
  // From -100 this would lead to 1100, and the next drag from 0 to -2450; both stop at the ends of
  // the range, 0 and -800.
  Drag({{300, 300}, {1500, 300}});  // past the left end
  EXPECT_EQ(content_->anchoredPosition(), (Vec2{0, 0}));
  Drag({{450, 300}, {-2000, 300}});  // past the right end
  EXPECT_EQ(content_->anchoredPosition(), (Vec2{-800, 0}));
  EXPECT_EQ(scroll_->normalizedPosition().x, 1);

  scroll_->movementType = ScrollRect::MovementType::Unrestricted;
  Drag({{300, 300}, {200, 300}});
  EXPECT_EQ(content_->anchoredPosition(), (Vec2{-900, 0}));
}

TEST_F(ScrollRectTest, FlickGlidesOnThenStops) {
  scroll_->vertical = false;
  Drag({{400, 300}, {350, 300}, {300, 300}, {250, 300}}, true);
  const float released = content_->anchoredPosition().x;
  engine_.RunFrame();
  EXPECT_LT(content_->anchoredPosition().x, released);
  // Long enough for the glide to die out, after which the velocity is exactly zero and the content
  // stays put.
  engine_.RunFrames(600);
  EXPECT_EQ(scroll_->velocity(), (Vec2{0, 0}));
  const float rest = content_->anchoredPosition().x;
  EXPECT_GE(rest, -800);
  engine_.RunFrame();
  EXPECT_EQ(content_->anchoredPosition().x, rest);

  scroll_->inertia = false;
  scroll_->SetNormalizedPosition({0, 0});
  Drag({{400, 300}, {350, 300}, {300, 300}}, true);
  // Without inertia the content has to stay where the finger left it, 100 to the left.
  engine_.RunFrames(2);
  EXPECT_EQ(content_->anchoredPosition(), (Vec2{-100, 0}));
}

TEST_F(ScrollRectTest, MaskHidesContentFromTouchesOutsideTheView) {
  int clicks = 0;
  // An item of the content that lies right of the view.
  MakeButton(content_->gameObject(), "Far", {700, 200}, {100, 100}, &clicks);
  // The item's centre is at 100 + 700 = 800, beyond the view's right edge at 500. Scrolling
  // halfway moves it 400 to the left, into the view.
  Tap({800, 300});
  EXPECT_EQ(clicks, 0);
  scroll_->SetNormalizedPosition({0.5f, 0});  // brings it into view at x = 400
  Tap({400, 300});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform::test
