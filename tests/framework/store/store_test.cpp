#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/framework_runtime.h"
#include "framework/runtime/kry_settings.h"
#include "framework/store/app_update.h"
#include "framework/store/grown_ups_corner.h"
#include "framework/store/store_links.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace framework {
namespace {

using Page = StoreLinks::Page;
using platform::LogLevel;

TEST(DottedVersions, CompareNumberByNumberAndRefuseAnythingElse) {
  struct Case {
    const char *a, *b;
    std::optional<int> order;
  };
  for (const Case c :
       {Case{"1.2", "1.10", -1}, Case{"1.10", "1.9", 1}, Case{"1.2", "1.2.0", 0},
        Case{"2", "1.9.9", 1}, Case{"0.1.0", "0.1.1", -1}, Case{"007", "7", 0},
        Case{"999999999", "1", 1}, Case{"", "1", std::nullopt}, Case{"1.", "1", std::nullopt},
        Case{".1", "1", std::nullopt}, Case{"1..2", "1", std::nullopt},
        Case{"v1.2", "1", std::nullopt}, Case{"1.2a", "1", std::nullopt},
        Case{"1.-2", "1", std::nullopt}, Case{" 1.2", "1", std::nullopt},
        Case{"1234567890", "1", std::nullopt}, Case{"1", "1.x", std::nullopt}})
    EXPECT_EQ(CompareDottedVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(AppUpdateRules, TheRemoteVersionsDecideTheCardAndABadOneChangesNothing) {
  platform::EngineOptions o;
  o.persistent_prefs = false;
  platform::Engine engine(std::move(o));
  struct Case {
    const char *newest, *lowest;
    UpdateNeed need;
    int warnings;
  };
  for (const Case c :
       {Case{"", "", UpdateNeed::None, 0}, Case{"1.4", "", UpdateNeed::None, 0},
        Case{"1.4.1", "", UpdateNeed::Newer, 0}, Case{"1.5", "1.4", UpdateNeed::Newer, 0},
        Case{"1.5", "1.4.0.1", UpdateNeed::Required, 0}, Case{"", "2", UpdateNeed::Required, 0},
        Case{"1.x", "", UpdateNeed::None, 1}, Case{"1.x", "1.3", UpdateNeed::None, 1},
        Case{"2.0", "latest", UpdateNeed::Newer, 1}, Case{"-1", "..", UpdateNeed::None, 2}}) {
    platform::LogCapture log;
    EXPECT_EQ(AppUpdate::Need("1.4.0", c.newest, c.lowest), c.need)
        << c.newest << " / " << c.lowest;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.newest << " / " << c.lowest;
  }
  platform::LogCapture log;
  EXPECT_EQ(AppUpdate::Need("dev-build", "9.0", "9.0"), UpdateNeed::None);
  EXPECT_EQ(log.Count(LogLevel::Warning, "running version"), 1);
}

TEST(AppUpdateRules, ANewerVersionAsksOnceADayAnUnsupportedOneEveryStart) {
  const int64_t today = 20000;
  struct Case {
    UpdateNeed need;
    int64_t shown_day;
    bool due;
  };
  for (const Case c :
       {Case{UpdateNeed::None, 0, false}, Case{UpdateNeed::Newer, 0, true},
        Case{UpdateNeed::Newer, today - 1, true}, Case{UpdateNeed::Newer, today, false},
        // A clock put back must not hide the card for good.
        Case{UpdateNeed::Newer, today + 3, true}, Case{UpdateNeed::Required, today, true}})
    EXPECT_EQ(AppUpdate::CardDue(c.need, today, c.shown_day), c.due)
        << static_cast<int>(c.need) << " " << c.shown_day;
}

// The corner and the card from the game's templates, with a gate the test answers and a
// browser that only writes addresses down.
class StorePagesTest : public ::testing::Test {
 protected:
  StorePagesTest() {
    RegisterFrameworkComponents();
    KRYSettings::Init();
    platform::Application::SetPlatform(platform::RuntimePlatform::Android);
    platform::Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    StoreLinks::SetGate(
        [this](std::function<void(bool)> answer) { asked.push_back(std::move(answer)); });
  }
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.assets_root = RC_FIXTURES_DIR "/../../assets";
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  // Answers the one waiting question.
  void Answer(bool passed) {
    ASSERT_EQ(asked.size(), 1u);
    auto answer = std::move(asked.front());
    asked.clear();
    answer(passed);
    engine.RunFrame();
  }
  static void Click(platform::Handle<platform::Button>& b) {
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->gameObject()->activeInHierarchy());
    b->onClick.Invoke();
  }

  platform::Engine engine{Options()};
  std::vector<std::function<void(bool)>> asked;
  std::vector<std::string> opened;
};

TEST_F(StorePagesTest, TheCornerAndEachOfItsLinksWaitForAGrownUp) {
  GrownUpsCorner::AskAndOpen();
  Answer(false);
  EXPECT_EQ(GrownUpsCorner::Current(), nullptr);
  GrownUpsCorner::AskAndOpen();
  Answer(true);
  GrownUpsCorner* corner = GrownUpsCorner::Current();
  ASSERT_NE(corner, nullptr);
  ASSERT_TRUE(corner->version);
  EXPECT_EQ(corner->version->text, "Version " + platform::Application::version());
  EXPECT_TRUE(opened.empty());

  const KRYSettingsData& s = KRYSettings::settings();
  struct Entry {
    platform::Handle<platform::Button>& button;
    std::string url;
  };
  // Without a phone's review service, rating is the store page.
  for (const Entry& e : {Entry{corner->policy_button, s.android_policy_url},
                         Entry{corner->rate_button, s.android_store_page_url},
                         Entry{corner->more_games_button, s.android_more_games_url}}) {
    opened.clear();
    Click(e.button);
    EXPECT_TRUE(opened.empty()) << e.url;
    Answer(false);
    EXPECT_TRUE(opened.empty()) << e.url;
    Click(e.button);
    Answer(true);
    EXPECT_EQ(opened, std::vector<std::string>{e.url});
  }
  Click(corner->close_button);
  engine.RunFrame();
  EXPECT_EQ(GrownUpsCorner::Current(), nullptr);
}

TEST_F(StorePagesTest, TheCardsUpdateWaitsForAGrownUpAndItsCrossJustClosesIt) {
  UpdateCard* card = UpdateCard::Show(UpdateNeed::Newer);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->message);
  const std::string newer = card->message->text;
  Click(card->update_button);
  Answer(false);
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(UpdateCard::Current(), card);
  Click(card->update_button);
  Answer(true);
  EXPECT_EQ(opened, std::vector<std::string>{KRYSettings::settings().android_store_page_url});
  EXPECT_EQ(UpdateCard::Current(), nullptr);

  card = UpdateCard::Show(UpdateNeed::Required);
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->message->text, newer);
  EXPECT_EQ(UpdateCard::Show(UpdateNeed::Required), card) << "one card at a time";
  Click(card->close_button);
  engine.RunFrame();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(UpdateCard::Current(), nullptr);
  EXPECT_EQ(UpdateCard::Show(UpdateNeed::None), nullptr);
}

TEST_F(StorePagesTest, APageWithoutAnHttpsAddressIsNeitherShownNorOpened) {
  KRYSettings::UseSettingsText(R"({"android_policy_url": "http://rollercafe.example/privacy",
      "android_more_games_url": "", "android_store_page_url": "", "store_page_url":
      "javascript:void"})",
                               "settings.json");
  platform::LogCapture log;
  for (Page page : {Page::PrivacyPolicy, Page::MoreGames, Page::StorePage}) {
    std::optional<bool> result;
    StoreLinks::Open(page, [&](bool opened_it) { result = opened_it; });
    EXPECT_EQ(result, false) << StoreLinks::Name(page);
  }
  EXPECT_TRUE(asked.empty()) << "a bad address costs nobody a sum";
  EXPECT_EQ(log.Count(LogLevel::Error, "not an https:// address"), 3);

  GrownUpsCorner* corner = GrownUpsCorner::Open();
  ASSERT_NE(corner, nullptr);
  for (auto* b : {&corner->policy_button, &corner->rate_button, &corner->more_games_button})
    EXPECT_FALSE((*b)->gameObject()->activeSelf());
  EXPECT_TRUE(opened.empty());
}

TEST_F(StorePagesTest, EachPlatformHasItsOwnPagesAndTheStorePageFallsBack) {
  const KRYSettingsData& s = KRYSettings::settings();
  EXPECT_EQ(StoreLinks::Url(Page::PrivacyPolicy), s.android_policy_url);
  EXPECT_EQ(StoreLinks::Url(Page::MoreGames), s.android_more_games_url);
  platform::Application::SetPlatform(platform::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(StoreLinks::Url(Page::PrivacyPolicy), s.ios_policy_url);
  EXPECT_EQ(StoreLinks::Url(Page::StorePage), s.ios_store_page_url);
  EXPECT_EQ(StoreLinks::Url(Page::MoreGames), s.ios_more_games_url);
  EXPECT_NE(s.ios_store_page_url, s.android_store_page_url);
  KRYSettings::UseSettingsText(R"({"ios_store_page_url": ""})", "settings.json");
  EXPECT_EQ(StoreLinks::Url(Page::StorePage), KRYSettings::settings().store_page_url);
}

TEST_F(StorePagesTest, AssistsJoinTheCornerInTheirOwnArea) {
  std::vector<platform::RectTransform*> areas;
  const int id = GrownUpsCorner::AddAssist(
      [&](GrownUpsCorner&, platform::RectTransform& area) { areas.push_back(&area); });
  GrownUpsCorner* corner = GrownUpsCorner::Open();
  ASSERT_NE(corner, nullptr);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0], corner->assists.Get());
  corner->Close();
  engine.RunFrame();
  GrownUpsCorner::RemoveAssist(id);
  ASSERT_NE(GrownUpsCorner::Open(), nullptr);
  EXPECT_EQ(areas.size(), 1u);
}

}  // namespace
}  // namespace framework
