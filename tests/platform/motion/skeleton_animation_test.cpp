/*
 * Checks the skeleton component as a game object carries it, by sampling drawn colours at world
 * points and by reading bones and the track time. A test sets the component's fields, runs a frame
 * through the render fixture so that the pose and picture are up to date, then changes one thing
 * and runs another. Tests that need the skeleton or state before the first frame call Initialize()
 * themselves.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/render/render_test_support.h"

namespace platform {
namespace {

using test::SameColor;

// The checks allow 0.05, and the blue of kOrange and kPink differs by (192 - 60) / 255, about
// 0.52, so the two skins can't be mistaken for each other although their red and green are close.
constexpr Color kOrange{0xe0 / 255.f, 0x8a / 255.f, 0x3c / 255.f, 1};
constexpr Color kPink{0xf0 / 255.f, 0x8c / 255.f, 0xc0 / 255.f, 1};
constexpr Color kLeg{0x6b / 255.f, 0x42 / 255.f, 0x26 / 255.f, 1};
// Points of the walker in its setup pose, at the object's origin.
constexpr Vec3 kBodyPoint{-0.3f, 0.8f, 0}, kLegPoint{-0.22f, 0.1f, 0};

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  SkeletonAnimation* Walker(const char* skin = "") {
    GameObject* go = GameObject::Create("walker");
    auto* s = go->AddComponent<SkeletonAnimation>();
    s->skeletonData.SetPath("skeletons/walker");
    s->initialSkinName = skin;
    return s;
  }
  test::RenderFixture f;
};

TEST_F(SkeletonAnimationTest, DrawsItsPartsInItsSkinAndSortsWithSprites) {
  SkeletonAnimation* walker = Walker();
  f.Frame();
  EXPECT_TRUE(SameColor(f.At(kBodyPoint), kOrange, 0.05f));
  EXPECT_TRUE(SameColor(f.At(kLegPoint), kLeg, 0.05f));
  EXPECT_TRUE(SameColor(f.At({-1.5f, 0.8f, 0}), test::kBlack));

  ASSERT_TRUE(walker->skeleton()->SetSkin("pink"));
  walker->color = {1, 1, 1, 1};
  f.Frame();
  EXPECT_TRUE(SameColor(f.At(kBodyPoint), kPink, 0.05f));

  // A sprite in front by order covers it until the skeleton's order is higher.
  SpriteRenderer* red = f.SpriteAt("red", f.Solid(test::kRed), {-0.3f, 0.8f, 0});
  red->sortingOrder = 1;
  f.Frame();
  EXPECT_TRUE(SameColor(f.At(kBodyPoint), test::kRed));
  walker->sortingOrder = 2;
  f.Frame();
  EXPECT_TRUE(SameColor(f.At(kBodyPoint), kPink, 0.05f));

  // The object's transform carries it: moved 2 units right, the body moves too.
  walker->transform().SetLocalPosition({2, 0, 0});
  f.Frame();
  EXPECT_TRUE(SameColor(f.At({1.7f, 0.8f, 0}), kPink, 0.05f));
}

TEST_F(SkeletonAnimationTest, PlaysTheInitialAnimationOnScaledOrUnscaledTime) {
  struct Case {
    const char* name;
    float time_scale;
    bool unscaled;
    float component_scale;
    // 6/60 s times both scales: component speed 2 gives 0.2. An unscaled row leaves out the game's
    // time scale, so it still gets 0.1 at scale 0.
    float expected_time;  // after 6 frames of 1/60 s
  };
  const Case cases[] = {
      {"scaled", 1, false, 1, 0.1f},
      {"paused game", 0, false, 1, 0},
      {"unscaled in a paused game", 0, true, 1, 0.1f},
      {"component speed", 1, false, 2, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::SetTimeScale(c.time_scale);
    SkeletonAnimation* walker = Walker("blue");
    walker->animationName = "walk";
    walker->unscaledTime = c.unscaled;
    walker->timeScale = c.component_scale;
    walker->Initialize();
    ASSERT_TRUE(walker->state());
    f.Frame();  // the first frame starts it
    // Later times are measured from here, so whatever the starting frame adds to the track doesn't
    // count.
    const float start = walker->state()->GetCurrent(0)->trackTime;
    for (int i = 0; i < 6; ++i)
      f.Frame();
    TrackEntry* e = walker->state()->GetCurrent(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->animationName(), "walk");
    EXPECT_NEAR(e->trackTime - start, c.expected_time, 1e-4);
    EXPECT_EQ(walker->skeleton()->skin()->name(), "blue");
    // The walker must be gone before the next row creates its own; the frame lets the destruction
    // take place.
    Object::Destroy(walker->gameObject());
    f.Frame();
  }
  // The scale is set by a static call and isn't tied to a walker, so it goes back to 1 whatever
  // the last row used.
  Time::SetTimeScale(1);
}

TEST_F(SkeletonAnimationTest, PoseSetDuringUpdateShowsInTheSameFrame) {
  SkeletonAnimation* walker = Walker();
  f.Frame();
  const Bone& leg = *walker->skeleton()->FindBone("leg_l");
  EXPECT_FLOAT_EQ(leg.rotation, 0);
  walker->state()->SetAnimation(0, "walk", true);
  f.Frame();
  // The leg swings from 25 down by 50 degrees in 0.3 s, and one frame has passed: 25 - 2.78 =
  // 22.22. A pose applied one frame late would still read 0.
  EXPECT_NEAR(leg.rotation, 25 - 50 * (1 / 60.f) / 0.3f, 1e-3);
  EXPECT_NEAR(leg.worldRotation(), leg.rotation, 1e-3);
}

TEST_F(SkeletonAnimationTest, MissingDataIsLoggedAndDrawsNothing) {
  LogCapture log;
  GameObject* go = GameObject::Create("ghost");
  auto* s = go->AddComponent<SkeletonAnimation>();
  s->skeletonData.SetPath("skeletons/nobody");
  // An initial animation is named on purpose: with no skeleton there is no state to play it on,
  // and both must stay null.
  s->animationName = "walk";
  s->Initialize();
  f.Frame();
  EXPECT_EQ(s->skeleton(), nullptr);
  EXPECT_EQ(s->state(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Skeleton \"skeletons/nobody\" not found"));
}

}  // namespace
}  // namespace platform
