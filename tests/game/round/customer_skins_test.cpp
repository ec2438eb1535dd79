// The guest skeleton the cafe's customers wear (assets/resources/skeletons/customer.json, made
// by tools/guests/make_guests.py): what the customer code and the skin pool rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/motion/skeleton.h"
#include "platform/motion/skeleton_data.h"
#include "platform/render/sprite.h"

namespace platform {
namespace {

constexpr const char* kPath = "skeletons/customer";

// The names the customer's skin pool leaves out: no guest may wear one.
const std::set<std::string> kExcluded = {"default",     "Lala",    "Tumbo",      "PigPapa",
                                         "RaccoonPapa", "CatPapa", "FoxGrandma", "FoxGrandpa",
                                         "FoxMama",     "FoxPapa", "FoxSon"};

// Looping animations (the mood idles, walks, waits and the meal) and the one-shots.
const char* const kLoops[] = {"walk",
                              "walkSobad",
                              "standIdle",
                              "standIdleNeutral",
                              "standIdleSobad",
                              "Idle",
                              "sitChooseFood",
                              "sitOrder",
                              "sitOrderNeutral",
                              "sitOrderSobad",
                              "sitIdle",
                              "sitIdleNeutral",
                              "sitIdleSobad",
                              "eating"};
const char* const kOnce[] = {"sitDown", "sitEndChooseFood", "standUp", "standUpSobad"};

nlohmann::json ReadJson() {
  std::ifstream in(std::string(RC_ASSETS_DIR) + "/resources/" + kPath + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

class CustomerSkinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = SkeletonData::Load(kPath);
    ASSERT_NE(data, nullptr);
  }
  Engine engine{test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR)};
  LogCapture log;
  std::shared_ptr<SkeletonData> data;
};

TEST_F(CustomerSkinsTest, LoadsWithEveryAnimationAndNoLoggedProblem) {
  for (const char* name : kLoops)
    EXPECT_NE(data->FindAnimation(name), nullptr) << name;
  for (const char* name : kOnce)
    EXPECT_NE(data->FindAnimation(name), nullptr) << name;
  for (const char* bone : {"root", "hips", "body", "head", "ear_l", "ear_r", "arm_l", "arm_r",
                           "leg_l", "leg_r", "tail"})
    EXPECT_GE(data->FindBone(bone), 0) << bone;
  for (const char* slot : {"eyes", "brows", "mouth", "snout", "accessory"})
    EXPECT_GE(data->FindSlot(slot), 0) << slot;
  // Showing a blink later must never load or fail mid-frame: every picture loads now.
  for (const auto& skin : data->skins())
    skin->LoadArt();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(CustomerSkinsTest, OffersEnoughGuestsOfManyKindsAndNoReservedName) {
  const std::vector<std::string> names = data->SkinNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "default");
  // The pool (every name after "default") never hands out its first name, and its last only
  // when two are left: every kind must also stand somewhere in between.
  std::set<std::string> kinds, kinds_handed_out;
  for (size_t i = 1; i < names.size(); ++i) {
    EXPECT_FALSE(kExcluded.count(names[i])) << names[i];
    // "BunnyWhite" is a bunny: the kind is the first capitalised word.
    size_t end = 1;
    while (end < names[i].size() && !std::isupper(static_cast<unsigned char>(names[i][end])))
      ++end;
    kinds.insert(names[i].substr(0, end));
    if (i > 1 && i + 1 < names.size()) kinds_handed_out.insert(names[i].substr(0, end));
  }
  // 16 guests fit in the cafe, and the pool must still hold two names when one more comes.
  EXPECT_GE(names.size() - 1, 20u);
  EXPECT_GE(kinds.size(), 8u);
  EXPECT_EQ(kinds_handed_out, kinds);
}

// Every guest is dressed in full, no two look alike, and every picture has its art's shape.
TEST_F(CustomerSkinsTest, EveryGuestHasItsOwnLookInUndistortedPictures) {
  const nlohmann::json doc = ReadJson();
  const Skin& fallback = data->defaultSkin();
  std::map<std::string, std::string> looks;  // head + accessory picture -> guest
  for (const auto& skin : doc["skins"]) {
    const std::string name = skin["name"];
    const Skin* s = data->FindSkin(name);
    ASSERT_NE(s, nullptr) << name;
    for (const auto& [slot, entries] : skin["attachments"].items())
      for (const auto& [att, fields] : entries.items()) {
        const Attachment* a = s->GetAttachment(data->FindSlot(slot), att);
        ASSERT_NE(a, nullptr) << name << " " << slot << "/" << att;
        ASSERT_NE(a->sprite.Get(), nullptr) << name << " " << slot << "/" << att;
        const Vec2 px = a->sprite->sourcePixels();
        EXPECT_NEAR(px.x / px.y, a->width / a->height, 0.02f) << name << " " << slot << "/" << att;
      }
    if (name == "default") continue;
    for (const char* slot :
         {"head", "body", "arm_l", "arm_r", "leg_l", "leg_r", "snout", "accessory"}) {
      const int i = data->FindSlot(slot);
      const std::string& shown = data->slots()[i].attachment;
      EXPECT_TRUE(s->GetAttachment(i, shown) || fallback.GetAttachment(i, shown))
          << name << " " << slot;
    }
    const std::string look = std::string(skin["attachments"]["head"]["head"]["path"]) + "+" +
                             std::string(skin["attachments"]["accessory"]["accessory"]["path"]);
    EXPECT_TRUE(looks.emplace(look, name).second) << name << " looks like " << looks[look];
  }
}

TEST_F(CustomerSkinsTest, AnimationsShowOnlyFacesEveryGuestHasAndLoopsJoin) {
  for (const Animation& anim : data->animations())
    for (const Timeline& tl : anim.timelines) {
      if (tl.type == TimelineType::Attachment) {
        for (const Keyframe& k : tl.keys) {
          if (k.name.empty()) continue;  // hides the slot
          for (const auto& skin : data->skins())
            EXPECT_TRUE(skin->GetAttachment(tl.target, k.name) ||
                        data->defaultSkin().GetAttachment(tl.target, k.name))
                << anim.name << ": " << skin->name() << " has no " << k.name;
        }
        continue;
      }
      // A loop that ends where it starts joins without a jump.
      bool loops = false;
      for (const char* name : kLoops)
        loops = loops || anim.name == name;
      if (!loops) continue;
      float start[4], end[4];
      tl.Sample(0, start);
      tl.Sample(anim.duration, end);
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(start[i], end[i], 0.01f) << anim.name << " bone/slot " << tl.target;
    }
}

// "sitChooseFood" is queued straight after "sitDown": the loop must start where the sit ends.
TEST_F(CustomerSkinsTest, SittingDownRunsIntoChoosingWithoutAJump) {
  const Animation* sit = data->FindAnimation("sitDown");
  const Animation* choose = data->FindAnimation("sitChooseFood");
  ASSERT_TRUE(sit && choose);
  Skeleton end(data), start(data);
  ApplyAnimation(*sit, end, sit->duration, false);
  ApplyAnimation(*choose, start, 0, true);
  for (size_t i = 0; i < end.bones().size(); ++i) {
    const Bone &a = end.bones()[i], &b = start.bones()[i];
    SCOPED_TRACE(a.data->name);
    EXPECT_NEAR(a.rotation, b.rotation, 0.5f);
    EXPECT_NEAR(a.x, b.x, 0.005f);
    EXPECT_NEAR(a.y, b.y, 0.005f);
    EXPECT_NEAR(a.scaleX, b.scaleX, 0.005f);
    EXPECT_NEAR(a.scaleY, b.scaleY, 0.005f);
  }
}

// One set of proportions for standing, walking and sitting: a standing guest keeps a foot on the
// floor (never sinking through it) and a seated one keeps its hips, the seat point, on the seat.
TEST_F(CustomerSkinsTest, FeetStayOnTheFloorAndHipsOnTheSeat) {
  Skeleton skeleton(data);
  ASSERT_TRUE(skeleton.SetSkin("BearBrown"));
  const int hips = data->FindBone("hips");
  const float seat = data->bones()[hips].y;
  auto lowest_foot = [&] {
    float low = 1e9f;
    for (const char* leg : {"leg_l", "leg_r"}) {
      const Slot* slot = skeleton.FindSlot(leg);
      const Bone& bone = skeleton.bones()[slot->bone];
      for (const Vec2& corner : slot->attachment->corners)
        low = std::min(low, bone.LocalToWorld(corner).y);
    }
    return low;
  };
  skeleton.SetToSetupPose();
  skeleton.UpdateWorldTransform();
  const float floor = lowest_foot();  // standing still, the feet are on the floor
  for (const std::string name : kLoops) {
    const bool seated = name.starts_with("sit") || name == "eating";
    const Animation* anim = data->FindAnimation(name);
    ASSERT_NE(anim, nullptr) << name;
    for (float t = 0; t <= anim->duration; t += 0.05f) {
      skeleton.SetToSetupPose();
      ApplyAnimation(*anim, skeleton, t, true);
      skeleton.UpdateWorldTransform();
      if (seated) {
        EXPECT_NEAR(skeleton.bones()[hips].worldY, seat, 0.04f) << name << " at " << t;
      } else {
        const float foot = lowest_foot() - floor;
        EXPECT_GE(foot, -0.02f) << name << " at " << t;
        EXPECT_LE(foot, 0.1f) << name << " at " << t;
      }
    }
  }
}

}  // namespace
}  // namespace platform
