/*
 * Checks the skeleton assets against the names asked of them, then poses them to test loops,
 * movement, durations, attachments and constraints, and runs the smoke effect. The table of sheets
 * drives the name and loop tests, while the other tests choose their own skeletons. Where an
 * AnimationState plays, Update moves its time and Apply writes the pose into the Skeleton.
 * UpdateWorldTransform has to follow before world positions or rotations are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"
#include "platform/motion/motion_components.h"
#include "platform/motion/particles.h"
#include "platform/motion/skeleton.h"
#include "platform/motion/skeleton_animation_state.h"

namespace game {
namespace {

using platform::Animation;
using platform::Skeleton;
using platform::SkeletonData;
using platform::TimelineType;

// What the game code asks of one skeleton by name.
struct CastSheet {
  const char* path;
  // Every name in loops is also in animations; it marks the ones that must end in their first
  // pose. An empty list skips its check, as constraints does for all but tumbo.
  std::vector<std::string> bones, slots, skins, animations, loops, constraints;
  // These pairs are looked up under every skin in the data, not just the default one, so each must
  // resolve whichever skin is set.
  std::vector<std::pair<std::string, std::string>> attachments;  // slot, attachment
};

// The table is built on the first call and handed out by reference, so the tests that loop over it
// share one copy.
const std::vector<CastSheet>& Sheets() {
  static const std::vector<CastSheet> sheets = {
      {"skeletons/tumbo",
       {"root", "hand_right", "hand_left", "pupils", "head", "look"},
       {"roller_left", "roller_right", "eyes", "pupils", "mouth", "notepad", "pencil"},
       {"default"},
       {"rolling", "idle", "idle_2", "menu", "rollers_intro", "Idle", "talk_without_body"},
       {"rolling", "idle", "idle_2", "Idle", "talk_without_body"},
       {"eyes"},
       {{"roller_left", "roller_blue"},
        {"roller_left", "roller_red"},
        {"roller_left", "roller_green"},
        {"roller_right", "roller_blue"},
        {"roller_right", "roller_red"},
        {"roller_right", "roller_green"},
        {"eyes", "eyes_open"},
        {"eyes", "eyes_closed"},
        {"mouth", "mouth_open"}}},
      {"skeletons/chef",
       {"root", "head", "pan", "food"},
       {"head", "eyes", "pan", "food"},
       {"default", "RaccoonPapa", "PigPapa", "CatPapa"},
       {"cooking_2", "idle_cook"},
       {"cooking_2", "idle_cook"},
       {},
       {{"head", "head"}, {"eyes", "eyes_open"}, {"eyes", "eyes_closed"}, {"paw_left", "paw"}}},
      {"skeletons/parrot",
       {"root", "head", "beak_lower"},
       {"eyes", "beak_upper", "beak_lower"},
       {"default"},
       {"idle", "talk"},
       {"idle", "talk"},
       {},
       {{"eyes", "eye_open"}, {"eyes", "eye_closed"}}},
      {"skeletons/finger",
       {"root", "hand"},
       {"hand", "ring"},
       {"default"},
       {"tap", "idle"},
       {"tap", "idle"},
       {},
       {{"hand", "finger"}, {"ring", "ring"}}},
  };
  return sheets;
}

class CastSkeletonsTest : public ::testing::Test {
 protected:
  // The engine is declared before the log capture, so it is built first and destroyed last. The
  // log checks therefore cover what happens once the engine is up.
  platform::Engine engine{platform::test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR)};
  platform::LogCapture log;
};

TEST_F(CastSkeletonsTest, EveryNameTheGameAsksForExistsAndLoadsCleanly) {
  for (const CastSheet& sheet : Sheets()) {
    SCOPED_TRACE(sheet.path);
    auto data = SkeletonData::Load(sheet.path);
    // An ASSERT, because the lookups below go through this pointer. The name checks after it are
    // EXPECTs, so one run reports all the missing names together.
    ASSERT_TRUE(data);
    // Index 0 is a valid hit, so bones, slots and constraints are tested for not being negative
    // rather than for being non-zero.
    for (const auto& b : sheet.bones)
      EXPECT_GE(data->FindBone(b), 0) << "bone " << b;
    for (const auto& s : sheet.slots)
      EXPECT_GE(data->FindSlot(s), 0) << "slot " << s;
    for (const auto& s : sheet.skins)
      EXPECT_TRUE(data->FindSkin(s)) << "skin " << s;
    for (const auto& a : sheet.animations)
      EXPECT_TRUE(data->FindAnimation(a)) << "animation " << a;
    for (const auto& c : sheet.constraints)
      EXPECT_GE(data->FindConstraint(c), 0) << c;
    // Every skin's pictures exist: a wrong art path would only show as a gap on screen.
    for (const auto& skin_name : data->SkinNames()) {
      // A fresh skeleton for each skin keeps attachments left from the previous skin from
      // satisfying a lookup.
      Skeleton sk(data);
      ASSERT_TRUE(sk.SetSkin(skin_name));
      for (const auto& [slot, name] : sheet.attachments) {
        const platform::Attachment* a = sk.GetAttachment(slot, name);
        ASSERT_TRUE(a) << skin_name << ": " << slot << "/" << name;
        EXPECT_TRUE(a->sprite.Get()) << a->sprite.path();
      }
      // The sheet names only some attachments. This pass takes whatever each slot holds under the
      // skin, including slots the sheet leaves out, and skips those that are empty.
      for (const auto& slot : sk.slots()) {
        if (!slot.attachment) continue;
        EXPECT_TRUE(slot.attachment->sprite.Get()) << slot.data->name;
      }
      data->FindSkin(skin_name)->LoadArt();
    }
  }
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0);
  // Each captured entry, whatever its level, becomes a failure with its text, so even a plain info
  // message fails the test.
  for (const auto& e : log.entries())
    ADD_FAILURE() << e.text;
}

// A loop that does not end where it starts makes the character jump once a cycle.
TEST_F(CastSkeletonsTest, LoopsEndInTheirFirstPose) {
  for (const CastSheet& sheet : Sheets()) {
    auto data = SkeletonData::Load(sheet.path);
    ASSERT_TRUE(data);
    for (const auto& name : sheet.loops) {
      const Animation* anim = data->FindAnimation(name);
      ASSERT_TRUE(anim) << name;
      for (const auto& tl : anim->timelines) {
        // These timelines act on slots, not bones, so they have no bone pose to compare, and their
        // target would pick an unrelated name out of bones().
        if (tl.type == TimelineType::Attachment || tl.type == TimelineType::Color) continue;
        float first[4], last[4];
        // Sampling at 0 and at the full duration gives the two poses that meet when the loop
        // restarts. The first two values of each must agree within 1e-4.
        tl.Sample(0, first);
        tl.Sample(anim->duration, last);
        for (int i = 0; i < 2; ++i)
          EXPECT_NEAR(first[i], last[i], 1e-4)
              << sheet.path << " " << name << ": bone " << data->bones()[tl.target].name;
      }
    }
  }
}

// The part each animation is about really moves (a beak that never opens, a finger that never
// presses). A turn of 1.5 degrees counts as much as a shift of 0.015 units.
TEST_F(CastSkeletonsTest, AnimationsMoveThePartTheyAreAbout) {
  struct Case {
    const char* skeleton;
    const char* animation;
    const char* bone;
  };
  const Case cases[] = {
      {"skeletons/tumbo", "rolling", "foot_left"}, {"skeletons/tumbo", "idle_2", "pupils"},
      {"skeletons/tumbo", "menu", "pad_hold"},     {"skeletons/tumbo", "rollers_intro", "body"},
      {"skeletons/chef", "cooking_2", "food"},     {"skeletons/chef", "idle_cook", "head"},
      {"skeletons/parrot", "talk", "beak_lower"},  {"skeletons/parrot", "idle", "head"},
      {"skeletons/finger", "tap", "hand"},
  };
  for (const Case& c : cases) {
    auto data = SkeletonData::Load(c.skeleton);
    ASSERT_TRUE(data);
    const Animation* anim = data->FindAnimation(c.animation);
    ASSERT_TRUE(anim) << c.animation;
    // The bone's own pose, so a parent's motion does not count: moved, turned or squashed.
    Skeleton sk(data);
    // A reference into the skeleton, so each ApplyAnimation on sk shows through it without another
    // lookup.
    const platform::Bone& bone = *sk.FindBone(c.bone);
    float lo[5], hi[5];
    // The low bounds start far above any real pose and the high bounds far below, so the first
    // sample replaces both.
    std::fill(lo, lo + 5, 1e9f);
    std::fill(hi, hi + 5, -1e9f);
    for (float t = 0; t <= anim->duration; t += 1.f / 30.f) {
      platform::ApplyAnimation(*anim, sk, t, false);
      // Dividing degrees by 100 brings them to the scale of the other values: a beak swinging from
      // 0 to 12 degrees gives a range of 0.12, well over the limit below.
      const float v[5] = {bone.x, bone.y, bone.rotation / 100, bone.scaleX, bone.scaleY};
      for (int i = 0; i < 5; ++i)
        lo[i] = std::min(lo[i], v[i]), hi[i] = std::max(hi[i], v[i]);
    }
    // The widest of the five ranges decides, so motion in a single value is enough: a bone that
    // only squashes passes as well as one that only turns.
    float range = 0;
    for (int i = 0; i < 5; ++i)
      range = std::max(range, hi[i] - lo[i]);
    EXPECT_GT(range, 0.015f) << c.skeleton << " " << c.animation << " " << c.bone;
  }
}

TEST_F(CastSkeletonsTest, TumboTalksOverTheIdleWithHeadAndMouthOnly) {
  auto data = SkeletonData::Load("skeletons/tumbo");
  ASSERT_TRUE(data);
  const Animation* talk = data->FindAnimation("talk_without_body");
  ASSERT_TRUE(talk);
  for (const auto& tl : talk->timelines) {
    // The target is an index into slots or into bones depending on the timeline's type, so the
    // type has to be settled before the name is looked up.
    const bool slot = tl.type == TimelineType::Attachment || tl.type == TimelineType::Color;
    const std::string& target =
        slot ? data->slots()[tl.target].name : data->bones()[tl.target].name;
    // As long as the talk keys nothing but these two, playing it on track 1 leaves the rest of the
    // body to track 0.
    EXPECT_EQ(target, slot ? "mouth" : "head");
  }

  // Over "Idle" on track 0 the body still moves while he talks.
  Skeleton sk(data);
  platform::AnimationState state(data);
  state.SetAnimation(0, "Idle", true);
  state.SetAnimation(1, "talk_without_body", true);
  float body_angles[2];
  std::string mouths[2];
  // The two poses are at 0.1 s and 0.9 s, since the second Update adds its 0.8 s to the first.
  // Between them the body must turn by more than half a degree and the mouth must change its
  // picture.
  for (int i = 0; i < 2; ++i) {
    state.Update(i == 0 ? 0.1f : 0.8f);
    state.Apply(sk);
    sk.UpdateWorldTransform();
    body_angles[i] = sk.FindBone("body")->worldRotation();
    mouths[i] = sk.FindSlot("mouth")->appliedAttachment->name;
  }
  EXPECT_GT(std::abs(body_angles[1] - body_angles[0]), 0.5f);
  EXPECT_NE(mouths[0], mouths[1]);
}

TEST_F(CastSkeletonsTest, TumboAnimationsLastWhatTheScreensNeed) {
  auto data = SkeletonData::Load("skeletons/tumbo");
  ASSERT_TRUE(data);
  // The menu starts the intro 4/3 s in and moves him for one more second.
  EXPECT_GE(data->FindAnimation("rollers_intro")->duration, 4.f / 3.f + 1.f);
  EXPECT_NEAR(data->FindAnimation("menu")->duration, 1.f, 0.25f);

  // The pad and the pencil show only while taking the order.
  Skeleton sk(data);
  platform::AnimationState state(data);
  // Nothing has been applied yet and the slot is empty, so the pad seen at 0.5 s can only come
  // from the menu animation.
  EXPECT_EQ(sk.FindSlot("notepad")->attachment, nullptr);
  state.SetAnimation(0, "menu", false);
  // Queued behind the menu on the same track, so it takes over when the menu ends.
  state.AddAnimation(0, "idle", true, 0);
  state.Update(0.5f);
  state.Apply(sk);
  EXPECT_NE(sk.FindSlot("notepad")->appliedAttachment, nullptr);
  EXPECT_NE(sk.FindSlot("pencil")->appliedAttachment, nullptr);
  // This makes 1.2 s in total, past the end of a menu of about one second, so the idle is now
  // current and must have taken the pad away again.
  state.Update(0.7f);
  state.Apply(sk);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");
  EXPECT_EQ(sk.FindSlot("notepad")->appliedAttachment, nullptr);
}

TEST_F(CastSkeletonsTest, TumboSkatesSwapAndHandsHoldDishesLevel) {
  auto data = SkeletonData::Load("skeletons/tumbo");
  ASSERT_TRUE(data);
  Skeleton sk(data);
  // The skate level puts "roller_red" into the skin under the name "roller_blue".
  for (const char* slot : {"roller_left", "roller_right"}) {
    const int index = sk.FindSlotIndex(slot);
    EXPECT_EQ(sk.FindSlot(slot)->attachmentName, "roller_blue");
    // The slots go on asking for "roller_blue"; only what the skin holds under that name changes.
    // The red picture comes from the default skin, and each slot has its own entry, so both skates
    // need the swap.
    sk.skin()->SetAttachment(index, "roller_blue",
                             data->defaultSkin().SharedAttachment(index, "roller_red"));
  }
  // The slots were filled before the swap. Going back to the setup pose makes them look their
  // names up again, now in the changed skin.
  sk.SetToSetupPose();
  for (const char* slot : {"roller_left", "roller_right"})
    EXPECT_EQ(sk.FindSlot(slot)->attachment->sprite.path(), "art/tumbo/roller_red");

  // A carried plate takes the hand's rotation: level in the setup pose, one on each side.
  sk.UpdateWorldTransform();
  const platform::Bone& right = *sk.FindBone("hand_right");
  const platform::Bone& left = *sk.FindBone("hand_left");
  EXPECT_NEAR(right.worldRotation(), 0, 0.5f);
  EXPECT_NEAR(left.worldRotation(), 0, 0.5f);
  EXPECT_LT(right.worldX, 0);
  EXPECT_GT(left.worldX, 0);

  // The eye-follow constraint moves the pupils until it is switched off.
  const platform::Bone& pupils = *sk.FindBone("pupils");
  // Copied as a number, because pupils refers to the live bone and its worldX changes with the
  // next UpdateWorldTransform. Switching the constraint off shows only after that call.
  const float followed = pupils.worldX;
  ASSERT_TRUE(sk.SetConstraintEnabled("eyes", false));
  sk.UpdateWorldTransform();
  EXPECT_GT(followed - pupils.worldX, 0.01f);
}

// Each chef is its own animal: the skins must not share a head picture.
TEST_F(CastSkeletonsTest, ChefSkinsShowDifferentAnimals) {
  auto data = SkeletonData::Load("skeletons/chef");
  ASSERT_TRUE(data);
  std::vector<std::string> heads;
  for (const char* skin : {"RaccoonPapa", "PigPapa", "CatPapa"}) {
    Skeleton sk(data);
    ASSERT_TRUE(sk.SetSkin(skin));
    sk.SetToSetupPose();
    const std::string path = sk.FindSlot("head")->attachment->sprite.path();
    // The path is counted among the earlier heads before it is added, so a failure names the later
    // skin of the matching pair.
    EXPECT_EQ(std::count(heads.begin(), heads.end(), path), 0) << skin;
    heads.push_back(path);
  }
}

TEST_F(CastSkeletonsTest, CookingSmokeWaitsToBeStartedThenPuffs) {
  // The component types are registered before the template is loaded and instantiated, so that its
  // emitter can be created.
  platform::RegisterMotionComponents();
  auto doc = platform::Resources::LoadTemplate("effects/CookingSmoke");
  ASSERT_TRUE(doc);
  platform::GameObject* smoke = platform::Instantiate(doc);
  ASSERT_TRUE(smoke);
  auto* emitter = smoke->GetComponent<platform::ParticleEmitter>();
  ASSERT_TRUE(emitter);
  EXPECT_TRUE(emitter->sprite.Get());
  // One frame gives an emitter set to start by itself the chance to do so; without it the next
  // check would prove little.
  engine.RunFrame();
  EXPECT_FALSE(emitter->isPlaying());  // the kitchen starts it with the first order
  emitter->Play();
  for (int i = 0; i < 60; ++i)
    engine.RunFrame();
  EXPECT_GT(emitter->particleCount(), 0);
  for (const auto& p : emitter->particles())
    EXPECT_GT(p.velocity.y, 0) << "smoke rises";
  emitter->Stop();
  // Three seconds at 1/60 s a frame, time for the particles still in the air to die out after the
  // stop.
  for (int i = 0; i < 180; ++i)
    engine.RunFrame();
  EXPECT_EQ(emitter->particleCount(), 0);
  for (const auto& e : log.entries())
    ADD_FAILURE() << e.text;
}

}  // namespace
}  // namespace game
