#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/motion/skeleton.h"
#include "platform/motion/skeleton_animation_state.h"
#include "skeleton_test_support.h"

namespace platform {
namespace {

// Steps an AnimationState over the chain skeleton and journals its events.
class SkeletonAnimationStateTest : public ::testing::Test {
 protected:
  SkeletonAnimationStateTest() {
    auto note = [this](const char* what) {
      return [this, what](TrackEntry& e) {
        events.push_back(std::string(what) + " " + e.animationName());
      };
    };
    state.onStart = note("start");
    state.onInterrupt = note("interrupt");
    state.onComplete = note("complete");
    state.onEnd = note("end");
  }
  // Advances, poses and returns the child's rotation.
  float Step(float dt) {
    state.Update(dt);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    return skeleton.FindBone("child")->rotation;
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  Engine engine{test::FixtureOptions()};
  std::shared_ptr<SkeletonData> data = test::ChainData();
  Skeleton skeleton{data};
  AnimationState state{data};
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(SkeletonAnimationStateTest, QueuedEntryStartsAfterThePreviousEndsPlusDelay) {
  TrackEntry* once = state.SetAnimation(0, "once", false);
  ASSERT_TRUE(once);
  bool own_complete = false;
  once->onComplete = [&](TrackEntry&) { own_complete = true; };
  TrackEntry* b = state.AddAnimation(0, "B", true, 0.5f);
  ASSERT_TRUE(b);
  EXPECT_EQ(Take(), (Events{"start once"}));
  EXPECT_EQ(state.GetCurrent(0), once);

  EXPECT_FLOAT_EQ(Step(0.5f), 10);
  EXPECT_FLOAT_EQ(Step(0.5f), 10);  // t = 1: done, held at its end
  EXPECT_EQ(Take(), (Events{"complete once"}));
  EXPECT_TRUE(own_complete);
  EXPECT_FLOAT_EQ(Step(0.25f), 10);
  EXPECT_TRUE(Take().empty());
  EXPECT_FLOAT_EQ(Step(0.25f), 80);  // t = 1.5: no mix, so at once
  EXPECT_EQ(Take(), (Events{"interrupt once", "end once", "start B"}));
  EXPECT_EQ(state.GetCurrent(0), b);
  EXPECT_FLOAT_EQ(b->trackTime, 0);

  // Looping: a completion per loop.
  Step(1.0f);
  Step(0.5f);
  Step(0.5f);
  EXPECT_EQ(Take(), (Events{"complete B", "complete B"}));
}

TEST_F(SkeletonAnimationStateTest, QueueAfterLoopEndsItsLoopLessTheMix) {
  state.defaultMix = 0.25f;
  state.SetAnimation(0, "A", true);
  Step(1.5f);  // into the second loop
  TrackEntry* b = state.AddAnimation(0, "B", false, 0);
  EXPECT_FLOAT_EQ(b->delay, 1.75f);  // the loop ends at 2; the fade takes the last 0.25
  Step(0.125f);
  EXPECT_NE(state.GetCurrent(0), b);
  Step(0.125f);
  EXPECT_EQ(state.GetCurrent(0), b);

  // SetAnimation drops what was queued and can start later in the animation.
  state.AddAnimation(0, "once", false, 0);
  TrackEntry* lin = state.SetAnimation(0, "lin", false);
  lin->trackTime = 0.5f;
  Take();
  state.defaultMix = 0;
  Step(1.0f);
  EXPECT_EQ(Take(), (Events{"end A", "end B", "complete lin"}));
  EXPECT_FLOAT_EQ(Step(0), 90);
}

TEST_F(SkeletonAnimationStateTest, MixMovesTheWeightFromOldToNew) {
  state.SetMix("A", "B", 0.5f);
  state.SetAnimation(0, "A", true);
  EXPECT_FLOAT_EQ(Step(0.1f), 40);
  Take();
  TrackEntry* b = state.SetAnimation(0, "B", true);
  EXPECT_EQ(b->mixDuration, 0.5f);
  EXPECT_FLOAT_EQ(Step(0), 40);
  EXPECT_NEAR(Step(0.125f), 50, 1e-4);
  EXPECT_NEAR(Step(0.125f), 60, 1e-4);
  EXPECT_NEAR(Step(0.125f), 70, 1e-4);
  EXPECT_EQ(Take(), (Events{"interrupt A", "start B"}));
  EXPECT_NEAR(Step(0.125f), 80, 1e-4);
  EXPECT_EQ(Take(), (Events{"end A"}));
  EXPECT_EQ(b->mixingFrom, nullptr);

  // The other way has no pair: the default (none) applies.
  state.SetAnimation(0, "A", true);
  EXPECT_FLOAT_EQ(Step(0), 40);
  // Interrupting a mix blends on from the pose it had reached, without a jump.
  state.defaultMix = 1;
  state.SetAnimation(0, "once", false);
  EXPECT_NEAR(Step(0.5f), 25, 1e-4);
  state.SetAnimation(0, "B", true);
  EXPECT_NEAR(Step(0), 25, 1e-4);
  EXPECT_NEAR(Step(0.5f), 45, 1e-4);  // the first fade is over: half of 10 -> 80
}

TEST_F(SkeletonAnimationStateTest, EmptyAnimationFadesBackToWhatIsBelow) {
  state.SetAnimation(0, "A", true);
  state.SetAnimation(1, "B", true);
  EXPECT_FLOAT_EQ(Step(0.1f), 80);  // the higher track covers the lower
  Take();
  state.SetEmptyAnimation(1, 0.2f);
  EXPECT_NEAR(Step(0.1f), 60, 1e-4);
  EXPECT_NEAR(Step(0.1f), 40, 1e-4);
  Step(0.01f);
  EXPECT_EQ(state.GetCurrent(1), nullptr);  // cleared once faded out
  EXPECT_EQ(Take(), (Events{"interrupt B", "start <empty>", "end B", "end <empty>"}));

  // Track 0 fades to the setup pose (child rotation 0).
  state.SetEmptyAnimation(0, 0.4f);
  EXPECT_NEAR(Step(0.2f), 20, 1e-4);
  EXPECT_NEAR(Step(0.2f), 0, 1e-4);
  Step(0.01f);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_FLOAT_EQ(Step(0.1f), 0);

  // Queued empty: fades out as the entry before it ends.
  state.SetAnimation(0, "once", false);
  TrackEntry* empty = state.AddEmptyAnimation(0, 0.5f, 0);
  EXPECT_TRUE(empty->IsEmptyAnimation());
  EXPECT_FLOAT_EQ(empty->delay, 0.5f);
  EXPECT_FLOAT_EQ(Step(0.5f), 10);
  EXPECT_NEAR(Step(0.25f), 5, 1e-4);
  Step(0.25f);
  Step(0.01f);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationStateTest, CallbacksMayChangeTheState) {
  TrackEntry* once = state.SetAnimation(0, "once", false);
  once->onComplete = [this](TrackEntry&) { state.SetAnimation(0, "B", true); };
  Take();
  Step(1.0f);
  EXPECT_EQ(Take(), (Events{"complete once", "interrupt once", "end once", "start B"}));
  EXPECT_FLOAT_EQ(Step(0), 80);
  // Many switches in a row: the last one plays.
  for (int i = 0; i < 50; ++i)
    state.SetAnimation(0, i % 2 ? "A" : "B", true);
  EXPECT_FLOAT_EQ(Step(0), 40);
}

TEST_F(SkeletonAnimationStateTest, DelayOnAnEmptyTrackWaits) {
  TrackEntry* a = state.AddAnimation(2, "A", true, 0.5f);
  EXPECT_EQ(state.GetCurrent(2), a);
  EXPECT_FLOAT_EQ(Step(0.25f), 0);  // still the setup pose
  EXPECT_FLOAT_EQ(Step(0.5f), 40);
  EXPECT_FLOAT_EQ(a->trackTime, 0.25f);
}

}  // namespace
}  // namespace platform
