/*
 * Tests skeleton data and posing without drawing anything. Data comes from the small inline chain,
 * whose values can be worked out by hand, or from the walker asset, and one data object can serve
 * several skeletons. A test changes local values, a skin or a constraint, or applies an animation,
 * and then reads the bones and slots. World values are read after UpdateWorldTransform has derived
 * them from the local ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/motion/skeleton.h"
#include "platform/motion/skeleton_animation_state.h"
#include "skeleton_test_support.h"

namespace platform {
namespace {

// Members are built in this order and destroyed in reverse, so the log capture begins once the
// engine is up and ends before it goes down.
class SkeletonTest : public ::testing::Test {
 protected:
  Engine engine{test::FixtureOptions()};
  LogCapture log;
};

TEST_F(SkeletonTest, ChildWorldTransformFollowsRotatedScaledParent) {
  Skeleton sk(test::ChainData());
  const Bone& child = *sk.FindBone("child");
  // Parent at (1, 0), turned 90 degrees and doubled: the child's (1, 0) lands 2 units up.
  EXPECT_NEAR(child.worldX, 1, 1e-5);
  EXPECT_NEAR(child.worldY, 2, 1e-5);
  EXPECT_NEAR(child.worldRotation(), 90, 1e-4);
  EXPECT_NEAR(std::hypot(child.a, child.c), 2, 1e-5);  // inherits the scale

  // Local edits on the same bone that `child` refers to; the world values are read after the
  // update below. The parent's axes become (0, 2) and (-1, 0), and the child stays at (1, 2).
  sk.FindBone("child")->rotation = 90;
  sk.FindBone("parent")->scaleY = 1;
  sk.UpdateWorldTransform();
  EXPECT_NEAR(std::abs(child.worldRotation()), 180, 1e-4);  // atan2 may say -180
  // The child's x axis is the parent's y axis, now of length 1.
  EXPECT_NEAR(std::hypot(child.a, child.c), 1, 1e-5);
  // (1, 2) plus one step along the child's x axis, (-1, 0), gives (0, 2).
  const Vec2 tip = child.LocalToWorld({1, 0});
  EXPECT_NEAR(tip.x, 0, 1e-5);
  EXPECT_NEAR(tip.y, 2, 1e-5);
}

TEST_F(SkeletonTest, TimelinesInterpolateLinearlyOrStepped) {
  struct Case {
    const char* animation;
    float time;
    bool loop;
    float rotation;
  };
  // Past its last key an animation holds the end value (90 at 3 s) unless it loops, when 1.5 s
  // wraps to 0.5 s and gives 45. A stepped key keeps its value until the next key's time is
  // reached, so 0.99 s is still 0.
  const Case cases[] = {
      {"lin", 0, false, 0},      {"lin", 0.25f, false, 22.5f}, {"lin", 1, false, 90},
      {"lin", 3, false, 90},     {"lin", 1.5f, true, 45},      {"step", 0.5f, false, 0},
      {"step", 0.99f, false, 0}, {"step", 1, false, 90},
  };
  auto data = test::ChainData();
  Skeleton sk(data);
  // One skeleton takes all the rows in turn, so each row must replace the rotation left by the one
  // before: 90 from the fourth row may not leak into the 45 of the fifth.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
    ApplyAnimation(*data->FindAnimation(c.animation), sk, c.time, c.loop);
    EXPECT_NEAR(sk.FindBone("child")->rotation, c.rotation, 1e-4);
  }
  // Translation is added to the setup pose; slot keys set the drawn attachment and colour.
  ApplyAnimation(*data->FindAnimation("move"), sk, 1, false);
  // Halfway to the key at 2 s the offset is (1, 2); the child's setup position is (1, 0), so it
  // ends at (2, 2).
  EXPECT_NEAR(sk.FindBone("child")->x, 2, 1e-5);
  EXPECT_NEAR(sk.FindBone("child")->y, 2, 1e-5);
  const Slot& slot = *sk.FindSlot("s");
  // At 0.75 s the attachment key at 0.5 s has passed, and red has gone three quarters of the way
  // to blue.
  ApplyAnimation(*data->FindAnimation("blink"), sk, 0.75f, false);
  EXPECT_EQ(slot.appliedAttachment, sk.GetAttachment("s", "b"));
  EXPECT_NEAR(slot.appliedColor.r, 0.25f, 1e-4);
  EXPECT_NEAR(slot.appliedColor.b, 0.75f, 1e-4);
  EXPECT_EQ(slot.attachment, sk.GetAttachment("s", "a"));  // the slot's own stays
}

TEST_F(SkeletonTest, SkinsListAndSwitchWithDefaultFallback) {
  auto data = SkeletonData::Load("skeletons/walker");
  ASSERT_TRUE(data);
  EXPECT_EQ(data, SkeletonData::Load("skeletons/walker"));  // cached
  EXPECT_EQ(data->SkinNames(), (std::vector<std::string>{"default", "blue", "pink"}));

  Skeleton sk(data);
  EXPECT_EQ(sk.FindSlot("body")->attachment->sprite.path(), "art/walker/body");
  ASSERT_TRUE(sk.SetSkin("pink"));
  EXPECT_EQ(sk.skin()->name(), "pink");
  EXPECT_EQ(sk.FindSlot("body")->attachment->sprite.path(), "art/walker/body_pink");
  EXPECT_EQ(sk.FindSlot("leg_l")->attachment->sprite.path(), "art/walker/leg");  // default's

  // A failed switch returns false and must leave the skin already in use, here pink, in place.
  EXPECT_FALSE(sk.SetSkin("green"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no skin \"green\""));
  EXPECT_EQ(sk.skin()->name(), "pink");
}

TEST_F(SkeletonTest, AttachmentPutUnderAnotherNameChangesOnlyThatSkeleton) {
  auto data = SkeletonData::Load("skeletons/walker");
  ASSERT_TRUE(data);
  Skeleton sk(data), other(data);
  const int eyes = sk.FindSlotIndex("eyes");
  const Attachment* closed = sk.GetAttachment(eyes, "eyes_closed");
  ASSERT_TRUE(closed);
  // Files the closed-eyes attachment under the key "eyes" in this skeleton's own skin. The slot
  // goes on asking for "eyes" and gets the other attachment, which is why its attachmentName
  // doesn't change below.
  sk.skin()->SetAttachment(eyes, "eyes", data->defaultSkin().SharedAttachment(eyes, "eyes_closed"));
  sk.SetToSetupPose();
  EXPECT_EQ(sk.FindSlot("eyes")->attachment, closed);
  EXPECT_EQ(sk.FindSlot("eyes")->attachmentName, "eyes");
  EXPECT_NE(other.FindSlot("eyes")->attachment, closed);

  // Without a reset too: the skin change shows at the next pose.
  other.skin()->SetAttachment(eyes, "eyes",
                              data->defaultSkin().SharedAttachment(eyes, "eyes_closed"));
  other.UpdateWorldTransform();
  EXPECT_EQ(other.FindSlot("eyes")->appliedAttachment, closed);
}

TEST_F(SkeletonTest, LookConstraintMovesEyesUntilSwitchedOff) {
  auto data = SkeletonData::Load("skeletons/walker");
  ASSERT_TRUE(data);
  Skeleton sk(data);
  const Bone& eyes = *sk.FindBone("eyes");
  ASSERT_TRUE(sk.IsConstraintEnabled("eyes"));
  // Copied, because `eyes` refers to the live bone and will hold the new position after the
  // update.
  const Vec2 on{eyes.worldX, eyes.worldY};

  ASSERT_TRUE(sk.SetConstraintEnabled("eyes", false));
  sk.UpdateWorldTransform();
  const Vec2 off{eyes.worldX, eyes.worldY};
  EXPECT_NEAR(off.x, 0.45f, 1e-5);  // the setup chain hips + body + head + eyes
  EXPECT_NEAR(off.y, 1.19f, 1e-5);
  // Toward the target on the right, by the constraint's reach.
  EXPECT_GT(on.x, off.x);
  // Measured as the distance between the two positions, so the whole shift must be 0.05 long
  // whatever its direction.
  EXPECT_NEAR(std::hypot(on.x - off.x, on.y - off.y), 0.05f, 1e-4);

  EXPECT_FALSE(sk.SetConstraintEnabled("ears", true));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no constraint \"ears\""));
  sk.SetToSetupPose();  // back to the data's switch
  EXPECT_TRUE(sk.IsConstraintEnabled("eyes"));
}

TEST_F(SkeletonTest, BadDataIsLoggedAndSafe) {
  struct Case {
    const char* name;
    const char* json;
    bool loads;
    const char* logged;
  };
  // Text that can't be parsed, or that has no bones, gives null. A bad reference inside otherwise
  // good data is logged, and the rest still loads.
  const Case cases[] = {
      {"not json", "{bones", false, "not valid JSON"},
      {"no bones", R"({"bones": []})", false, "has no bones"},
      {"missing parent",
       R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "torso", "x": 1}]})", true,
       "bone \"arm\" has unknown parent \"torso\""},
      {"slot on unknown bone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s",
         "bone": "nope"}]})",
       true, "unknown bone \"nope\""},
      {"animation of unknown bone", R"({"bones": [{"name": "root"}], "animations": {"a":
         {"bones": {"tail": {"rotate": [{"time": 0, "angle": 1}]}}}}})",
       true, "names unknown bone \"tail\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a message from an earlier row could satisfy the check of a later one.
    log.Clear();
    auto data = SkeletonData::Parse(c.json, c.name);
    EXPECT_EQ(data != nullptr, c.loads);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
    if (data) {
      Skeleton sk(data);  // poses without crashing
      sk.UpdateWorldTransform();
    }
  }
  // Picks the "missing parent" row by its index, so that row has to stay third in the table.
  auto data = SkeletonData::Parse(cases[2].json, "x");
  EXPECT_EQ(data->bones()[1].parent, -1);  // made a root

  // Count takes in the errors captured so far, so the ones from the table must go first.
  log.Clear();
  EXPECT_EQ(SkeletonData::Load("skeletons/missing"), nullptr);
  EXPECT_EQ(SkeletonData::Load("skeletons/missing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // a failure is logged once

  // An unknown animation gives a null entry both when set and when queued, and track 0 stays
  // empty.
  AnimationState state(test::ChainData());
  EXPECT_EQ(state.SetAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(state.AddAnimation(0, "fly", true, 0), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no animation \"fly\""));
  EXPECT_EQ(state.GetCurrent(0), nullptr);
}

}  // namespace
}  // namespace platform
