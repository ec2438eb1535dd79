/*
 * Tests the shared pool of guest skins, where a drawn name leaves the list and a returned one goes
 * to its end. One test plays 2000 random arrivals and departures and checks after each step that
 * no name is lost or doubled. The other drains the pool to see what happens with two names, one
 * and none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/round/customer_skin.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/motion/skeleton_data.h"

namespace game {
namespace {

// None of these may be in the pool, though "default" is still what an empty pool hands out.
const std::vector<std::string> kExcluded = {"default",     "Lala",    "Tumbo",      "PigPapa",
                                            "RaccoonPapa", "CatPapa", "FoxGrandma", "FoxGrandpa",
                                            "FoxMama",     "FoxPapa", "FoxSon"};

class CustomerSkinPoolTest : public ::testing::Test {
 protected:
  // The pool is static, so it is filled anew for each test; all keeps a copy of the full list from
  // before the first draw.
  void SetUp() override {
    data = platform::SkeletonData::Load("skeletons/customer");
    ASSERT_NE(data, nullptr);
    CustomerSkin::InitList(*data, kExcluded);
    all = CustomerSkin::skinList();
  }
  platform::Engine engine{platform::test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR)};
  platform::LogCapture log;
  std::shared_ptr<platform::SkeletonData> data;
  std::vector<std::string> all;
};

TEST_F(CustomerSkinPoolTest, NoSkinIsWornTwiceAsGuestsComeAndGo) {
  ASSERT_GE(all.size(), 20u);
  EXPECT_EQ(all.front(), data->SkinNames()[1]) << "the data's order, without \"default\"";
  std::vector<std::string> worn;
  std::string just_returned;
  for (int step = 0; step < 2000; ++step) {
    // Up to 16 guests at once; leave at least two names, as a full cafe does.
    const bool arrive = worn.size() < 2 ||
                        (CustomerSkin::skinList().size() > 2 && platform::Random::Range(0, 3) != 0);
    // Range leaves out its upper bound, so two draws in three bring a guest and the cafe tends to
    // fill up to the cap below.
    if (arrive) {
      const std::string first = CustomerSkin::skinList().front();
      const std::string name = CustomerSkin::GetRandomSkin();
      EXPECT_EQ(std::count(worn.begin(), worn.end(), name), 0) << name << " at step " << step;
      EXPECT_NE(name, first) << "the first name is never handed out";
      // The returned name stands last, and the last name is held back while more than two are
      // there. Two left after the draw means there were three or more before it.
      if (CustomerSkin::skinList().size() >= 2) {
        EXPECT_NE(name, just_returned);
      }
      worn.push_back(name);
      just_returned.clear();
    } else {
      const size_t i = platform::Random::Range(0, static_cast<int>(worn.size()));
      just_returned = worn[i];
      CustomerSkin::ReturnToSkinList(worn[i]);
      worn.erase(worn.begin() + i);
      EXPECT_EQ(CustomerSkin::skinList().back(), just_returned);
    }
    // Guests are added at the back, so the front one has been here longest. With 20 names or more,
    // at least four are in the pool after this.
    if (worn.size() > 16) {
      CustomerSkin::ReturnToSkinList(worn.front());
      worn.erase(worn.begin());
    }
    // A multiset, since a plain set would hide a name that is both worn and in the pool.
    std::multiset<std::string> everyone(worn.begin(), worn.end());
    everyone.insert(CustomerSkin::skinList().begin(), CustomerSkin::skinList().end());
    ASSERT_EQ(everyone, std::multiset<std::string>(all.begin(), all.end())) << "step " << step;
  }
  for (const std::string& name : all)
    EXPECT_EQ(std::count(kExcluded.begin(), kExcluded.end(), name), 0) << name;
}

TEST_F(CustomerSkinPoolTest, TheLastNameGoesOnlyWhenTwoRemainAndTooFewNeverCrash) {
  while (CustomerSkin::skinList().size() > 2) {
    const std::string last = CustomerSkin::skinList().back();
    EXPECT_NE(CustomerSkin::GetRandomSkin(), last);
  }
  // A copy, because the draws below change the list. The first name is held back, so with two
  // names the draw is certain to give the second.
  const std::vector<std::string> two = CustomerSkin::skinList();
  EXPECT_EQ(CustomerSkin::GetRandomSkin(), two[1]);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0);
  // Bad data: the pool ran dry. Still a look each, and a warning.
  EXPECT_EQ(CustomerSkin::GetRandomSkin(), two[0]);
  // One warning came from the draw with a single name left and one comes from this draw with none,
  // which makes two.
  EXPECT_EQ(CustomerSkin::GetRandomSkin(), "default");
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "fewer than two"), 2);
}

}  // namespace
}  // namespace game
