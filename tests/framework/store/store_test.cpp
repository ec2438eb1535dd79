/*
 * Checks how version texts decide on an update card, and how the grown-ups' corner and that card
 * lead out to web and store pages. The first three tests are tables of cases; the others share a
 * fixture with a real engine. There the gate's question is parked in one list until the test
 * answers it, and addresses to be opened are written to another. So most button tests press, check
 * that nothing was opened yet, answer, and then compare the list of addresses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/framework_runtime.h"
#include "framework/localization/localization_manager.h"
#include "framework/rateme/parental_gate.h"
#include "framework/runtime/kry_settings.h"
#include "framework/store/app_update.h"
#include "framework/store/grown_ups_corner.h"
#include "framework/store/store_links.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"

namespace framework {
namespace {

using Page = StoreLinks::Page;
using platform::LogLevel;

// The result is -1, 0 or 1 when both texts are well formed and nullopt when either is not, so
// "equal" and "unreadable" stay apart.
TEST(DottedVersions, CompareNumberByNumberAndRefuseAnythingElse) {
  struct Case {
    const char *a, *b;
    std::optional<int> order;
  };
  // Parts compare as numbers: "1.2" is below "1.10" because 2 < 10, though as text it would sort
  // above. A missing part counts as zero, so "1.2" equals "1.2.0", and leading zeros do not
  // matter. Nine digits in a part are accepted and ten are refused. The last row puts the bad text
  // on the right, since both sides must be checked.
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
  // An empty newest or lowest states nothing and costs no warning; text that is present but
  // malformed is ignored with one warning each.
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
    // A capture for each row keeps one case's warnings out of the next case's count.
    platform::LogCapture log;
    EXPECT_EQ(AppUpdate::Need("1.4.0", c.newest, c.lowest), c.need)
        << c.newest << " / " << c.lowest;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.newest << " / " << c.lowest;
  }
  platform::LogCapture log;
  // With an unreadable running version there is nothing to compare against, so even a lowest of
  // 9.0 asks for no update.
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
  // Newer is due whenever the stored day differs from today: 19999 and 20003 are due against
  // 20000, and 20000 itself is not. Required ignores the stored day, and None is not due at all.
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
  // The engine member is already built when this body runs. The platform is set to Android, so the
  // tests expect the android_ addresses unless they switch it themselves.
  StorePagesTest() {
    RegisterFrameworkComponents();
    KRYSettings::Init();
    platform::Application::SetPlatform(platform::RuntimePlatform::Android);
    platform::Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      // Returning true tells the caller that the address was opened.
      return true;
    });
    // The answer callback is kept instead of called, which lets a test look at the state between a
    // press and the grown-up's reply.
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
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(asked.size(), 1u);
    // The callback is moved out and the list cleared before it is called, so a new question asked
    // from inside it would stay in the list.
    auto answer = std::move(asked.front());
    asked.clear();
    answer(passed);
    engine.RunFrame();
  }
  // Invoking the event bypasses pointer input, so a hidden button would respond as well; the
  // active check is what rules that out.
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
  // Passing the gate for the corner opens no address by itself; each link below asks again.
  EXPECT_TRUE(opened.empty());

  const KRYSettingsData& s = KRYSettings::settings();
  struct Entry {
    // Refers to the corner's own handle, so the corner has to stay open throughout the loop.
    platform::Handle<platform::Button>& button;
    std::string url;
  };
  // Without a phone's review service, rating is the store page.
  for (const Entry& e : {Entry{corner->policy_button, s.android_policy_url},
                         Entry{corner->rate_button, s.android_store_page_url},
                         Entry{corner->more_games_button, s.android_more_games_url}}) {
    // Emptied each round, so that the final comparison also catches an address opened twice.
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
  // The check comes after a frame, so closing does not have to be immediate.
  engine.RunFrame();
  EXPECT_EQ(GrownUpsCorner::Current(), nullptr);
}

TEST_F(StorePagesTest, TheCardsUpdateWaitsForAGrownUpAndItsCrossJustClosesIt) {
  UpdateCard* card = UpdateCard::Show(UpdateNeed::Newer);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->message);
  // Copied, because this card is closed before the second card's text is compared with it.
  const std::string newer = card->message->text;
  Click(card->update_button);
  Answer(false);
  EXPECT_TRUE(opened.empty());
  // A refusal leaves the same card up, so the update can be tried again; only a passed gate opens
  // the page and closes the card.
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
  // Even a required update can be dismissed, and the cross asks no question.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(UpdateCard::Current(), nullptr);
  EXPECT_EQ(UpdateCard::Show(UpdateNeed::None), nullptr);
}

TEST_F(StorePagesTest, APageWithoutAnHttpsAddressIsNeitherShownNorOpened) {
  // The three pages cover plain http, an empty address and another scheme. The Android store page
  // is empty, so it falls back to store_page_url, whose javascript address is refused as well.
  KRYSettings::UseSettingsText(R"({"android_policy_url": "http://rollercafe.example/privacy",
      "android_more_games_url": "", "android_store_page_url": "", "store_page_url":
      "javascript:void"})",
                               "settings.json");
  platform::LogCapture log;
  for (Page page : {Page::PrivacyPolicy, Page::MoreGames, Page::StorePage}) {
    // Starts empty, so the comparison with false also proves that the callback ran before Open
    // returned.
    std::optional<bool> result;
    StoreLinks::Open(page, [&](bool opened_it) { result = opened_it; });
    EXPECT_EQ(result, false) << StoreLinks::Name(page);
  }
  EXPECT_TRUE(asked.empty()) << "a bad address costs nobody a sum";
  EXPECT_EQ(log.Count(LogLevel::Error, "not an https:// address"), 3);

  GrownUpsCorner* corner = GrownUpsCorner::Open();
  ASSERT_NE(corner, nullptr);
  // activeSelf shows that the button itself is switched off, not merely hidden by an inactive
  // parent.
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
  // If both stores shared one address, the checks above could pass with the platform ignored.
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
  // The callback refers to the local vector, so it must be unregistered before the test returns.
  // The second opening then leaves the count at 1.
  GrownUpsCorner::RemoveAssist(id);
  ASSERT_NE(GrownUpsCorner::Open(), nullptr);
  EXPECT_EQ(areas.size(), 1u);
}

// The "i" opens the About page in the panel's place; the back key leaves it, then the corner,
// and never reaches the screen below. A gate asked from the corner answers the key first.
TEST_F(StorePagesTest, TheAboutPageOpensFromTheCornerAndTheBackKeyStepsOut) {
  platform::LogCapture log;
  GrownUpsCorner* corner = GrownUpsCorner::Open();
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  ASSERT_TRUE(corner->panel && corner->about && corner->credits);
  // Each call also checks that exactly one of the two views is active, so they can neither overlap
  // nor both vanish.
  auto about_shown = [&] {
    EXPECT_NE(corner->about->gameObject()->activeInHierarchy(),
              corner->panel->gameObject()->activeInHierarchy());
    return corner->about->gameObject()->activeInHierarchy();
  };
  auto back = [&] {
    platform::Input::PressKey(platform::KeyCode::Escape);
    engine.RunFrame();
    engine.RunFrame();
  };
  EXPECT_FALSE(about_shown());
  Click(corner->about_button);
  EXPECT_TRUE(about_shown());
  Click(corner->about_close_button);
  EXPECT_FALSE(about_shown());

  Click(corner->about_button);
  // Calls the real gate directly, past the one the fixture gave StoreLinks, so that a question
  // stands above the About page.
  ParentalGate* gate = ParentalGate::Ask([](bool) {});
  ASSERT_NE(gate, nullptr);
  back();
  EXPECT_EQ(ParentalGate::Current(), nullptr);
  ASSERT_EQ(GrownUpsCorner::Current(), corner);
  EXPECT_TRUE(about_shown());
  back();
  ASSERT_EQ(GrownUpsCorner::Current(), corner);
  EXPECT_FALSE(about_shown());
  back();
  EXPECT_EQ(GrownUpsCorner::Current(), nullptr);
}

// What the voices' and fonts' licences ask to be named, in every language's page, and the
// same in the credits that ship beside the game and in the README.
TEST_F(StorePagesTest, TheCreditsNameTheMakersAndLicencesInEveryLanguage) {
  // These are searched for letter by letter, so a line break or changed spacing inside one of them
  // in any credits text fails the test.
  const char* kNames[] = {"Leticia-F123",
                          "Olga Yakovleva",
                          "Fernando H. F. Botelho",
                          "CC BY-SA 4.0",
                          "creativecommons.org/licenses/by-sa/4.0",
                          "nitech_jp_atr503_m001",
                          "Nagoya Institute of Technology",
                          "Tokyo Institute of Technology",
                          "CC BY 3.0",
                          "creativecommons.org/licenses/by/3.0",
                          "SVOX AG",
                          "Carnegie Mellon University",
                          "Nickolay V. Shmyrev",
                          "Noto Sans CJK",
                          "SIL Open Font License 1.1"};
  // A file that cannot be opened reads as an empty string and shows up as missing names.
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::filesystem::path root = RC_FIXTURES_DIR "/../..";
  const std::string shipped = read(root / "assets/resources/Credits.txt");
  const std::string readme = read(root / "README.md");
  // Taken before the loop loads other tables, to be the text the translations are compared with.
  const std::string english = GrownUpsCorner::CreditsText();
  for (const char* name : kNames) {
    EXPECT_NE(english.find(name), std::string::npos) << name;
    EXPECT_NE(shipped.find(name), std::string::npos) << name << " in Credits.txt";
    EXPECT_NE(readme.find(name), std::string::npos) << name << " in README.md";
  }
  int tables = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(root / "assets/resources/LanguageText")) {
    std::shared_ptr<LocalizationText> table;
    ASSERT_TRUE(LocalizationText::TryParse(read(entry.path()), TextFormat::JsonSingleRoot, table))
        << entry.path();
    // Each table is loaded as English whatever language its file holds, so that CreditsText, which
    // takes no language, reads from it.
    LocalizationManager::OnTextLoaded(table, true, Language::English);
    ++tables;
    const std::string credits = GrownUpsCorner::CreditsText();
    // A leftover placeholder would mean the names were not filled into this language's text.
    EXPECT_EQ(credits.find("{0}"), std::string::npos) << entry.path();
    for (const char* name : kNames)
      EXPECT_NE(credits.find(name), std::string::npos) << name << " in " << entry.path();
    if (entry.path().filename() != "Textenglish.json") {
      EXPECT_NE(credits, english) << entry.path() << ": the lead-in words are translated";
    }
  }
  // Adding or removing a language file means changing this number; it also keeps an empty folder
  // from passing unnoticed.
  EXPECT_EQ(tables, 8);
}

}  // namespace
}  // namespace framework
