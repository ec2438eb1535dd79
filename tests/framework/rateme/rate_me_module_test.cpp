/*
 * Checks the rating dialogue from its rules down to its template: when it may appear, how stars,
 * buttons and closing turn into stored counters, and which text it shows. `RateMeModule` is used
 * through static calls, so its state belongs to the running engine and to the preferences, not to
 * an object held here. A good star leads to a review request, which `HeldReview` keeps open until
 * a test finishes it, making the time in between visible. The outcome is then read from the
 * counters, the stored preferences and the `closed` list filled by the close event. Simulated
 * frames, 60 to the second, stand in for waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/framework_runtime.h"
#include "framework/localization/languages.h"
#include "framework/panels/ordered_views_manager.h"
#include "framework/rateme/rate_me_module.h"
#include "framework/rateme/rate_me_view.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/services/outside_services.h"

namespace framework {
namespace {

using Module = RateMeModule;

// Stands in for the store's review: remembers the completion so a test decides when it ends.
class HeldReview : public platform::InAppReviewService {
 public:
  void RequestReview(std::function<void(bool)> done) override {
    ++requests;
    pending = std::move(done);
  }
  // Moves the completion out before calling it, so that a new request made from inside it would
  // not be overwritten. With no request held it does nothing. False means the review was not
  // reached.
  void Finish(bool reached = true) {
    if (auto done = std::move(pending)) done(reached);
  }
  int requests = 0;
  std::function<void(bool)> pending;
};

// Takes the asset root as a parameter because the text test builds a folder of its own, while the
// others use the game's assets.
platform::EngineOptions Options(std::string root) {
  platform::EngineOptions o;
  o.assets_root = std::move(root);
  o.persistent_prefs = false;
  o.seed = 3;
  o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
  return o;
}

// The game's own dialogue template and texts, on an online phone.
class RateMeTest : public ::testing::Test {
 protected:
  // Sets up the conditions for showing the dialogue, an Android phone with a network, so a test
  // has to change just the one it is about.
  RateMeTest() {
    RegisterFrameworkComponents();
    engine.app().platform = platform::RuntimePlatform::Android;
    platform::Application::ForceInternetReachability(
        platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform::OutsideServices::InstallInAppReview(review);
    Module::OnCloseDialogue().Add([this](bool positive) { closed.push_back(positive); });
  }
  // Rounds to whole frames: 0.9 seconds is 54 frames and 0.2 seconds is 12. The added half keeps a
  // float slightly below a whole number from losing a frame.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
      engine.RunFrame();
  }
  // Searches depth first and starts with the object itself. A null start gives null, so it may be
  // called before the panel exists.
  static platform::GameObject* Named(platform::GameObject* go, const std::string& name) {
    if (!go || go->name() == name) return go;
    for (platform::GameObject* child : go->children())
      if (auto* found = Named(child, name)) return found;
    return nullptr;
  }
  StarScript* Star(int n) {
    auto* star = Named(Module::rate_me_panel(), "Star" + std::to_string(n));
    return star ? star->GetComponent<StarScript>() : nullptr;
  }

  // Before the engine, which holds listeners that write into them.
  std::vector<bool> closed;
  std::shared_ptr<HeldReview> review = std::make_shared<HeldReview>();
  platform::Engine engine{Options(RC_FIXTURES_DIR "/../../assets")};
  platform::LogCapture log;
};

TEST_F(RateMeTest, ShownOnlyOnAPhone) {
  engine.app().platform = platform::RuntimePlatform::LinuxPlayer;
  // The second argument lifts the limits on counts and interval, as later tests rely on, but it
  // does not lift the platform check.
  EXPECT_FALSE(Module::ShowDialogue(true, true, false));
  EXPECT_FALSE(Module::IsVisible());
  EXPECT_EQ(Module::rate_me_panel(), nullptr);

  engine.app().platform = platform::RuntimePlatform::Android;
  ASSERT_TRUE(Module::ShowDialogue(true, true, false));
  EXPECT_EQ(Module::dialogState(), Module::DialogState::ShowPrefabOnly);
  ASSERT_NE(Module::rate_me_panel(), nullptr);
  EXPECT_TRUE(Module::rate_me_panel()->activeInHierarchy());
  Seconds(0.1f);
  // Its panel is an ordered view; hiding takes the overlay away again.
  EXPECT_NE(OrderedViewsManager::topNode(), nullptr);
  // A false first argument hides the dialogue; the panel object stays and is merely inactive.
  Module::ShowDialogue(false, false, false);
  EXPECT_FALSE(Module::rate_me_panel()->activeInHierarchy());
}

TEST_F(RateMeTest, CanShowNeedsTheNetworkAndTheIntervalAfterAHide) {
  Seconds(1);
  EXPECT_TRUE(Module::CanShow(platform::Time::time()));
  platform::Application::ForceInternetReachability(platform::NetworkReachability::NotReachable);
  // With the second argument false the request has to pass `CanShow`, so a lost network refuses
  // it.
  EXPECT_FALSE(Module::ShowDialogue(true, false, false));
  platform::Application::ForceInternetReachability(
      platform::NetworkReachability::ReachableViaLocalAreaNetwork);

  ASSERT_TRUE(Module::ShowDialogue(true, false, false));
  Module::OnDialogClosed();
  // The stored time is the earliest next showing, not the moment of closing. Closed at about 1
  // second it holds 61, so the try at 60 is refused and the one at 61.5 succeeds.
  EXPECT_FLOAT_EQ(Module::lastDialogTime(), platform::Time::time() + 60.f);
  Seconds(59);
  EXPECT_FALSE(Module::ShowDialogue(true, false, false));
  Seconds(1.5f);
  EXPECT_TRUE(Module::ShowDialogue(true, false, false));
}

// The limits, read from what earlier runs stored.
TEST(RateMeLimitsTest, StoredCountersDecideWhetherTheDialogueMayStillAsk) {
  struct Case {
    int closed, negative, positive;
    bool valid;
  };
  // Counts past 0..1000 are held there (a warning names the key): counting on from 2^31 - 1
  // overflowed.
  constexpr int kMax = 2147483647, kMin = -kMax - 1;
  // The dialogue stops asking at three closes, two negative ratings or one positive one, each on
  // its own: two closes with one negative are still allowed. Negative counts are held at 0 and so
  // allow it as well.
  for (const Case c :
       {Case{0, 0, 0, true}, Case{2, 1, 0, true}, Case{3, 0, 0, false}, Case{0, 2, 0, false},
        Case{0, 0, 1, false}, Case{kMax, 0, 0, false}, Case{0, kMax, 0, false},
        Case{0, 0, kMax, false}, Case{kMin, kMin, kMin, true}}) {
    // A new engine for each case, so counters and dialogue times from the case before do not
    // decide this one.
    platform::Engine engine{Options(RC_FIXTURES_DIR "/../../assets")};
    RegisterFrameworkComponents();
    engine.app().platform = platform::RuntimePlatform::Android;
    platform::Application::ForceInternetReachability(
        platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform::PlayerPrefs::SetInt(RateMeModule::prefCloseCountKey, c.closed);
    platform::PlayerPrefs::SetInt(RateMeModule::prefNegativeCountKey, c.negative);
    platform::PlayerPrefs::SetInt(RateMeModule::prefPositiveCountKey, c.positive);
    engine.RunFrame();  // past the game's first moment
    EXPECT_EQ(RateMeModule::IsValidEvaluation(), c.valid) << c.closed << c.negative << c.positive;
    EXPECT_EQ(RateMeModule::CanShow(1.f), c.valid);
    EXPECT_EQ(RateMeModule::ShowDialogue(true, false, false), c.valid);
    // Shown regardless and closed: the count goes on from its bound.
    ASSERT_TRUE(RateMeModule::ShowDialogue(true, true, false));
    RateMeModule::OnDialogClosed();
    // Stored 2147483647 is held at 1000 and becomes 1001; the lowest int is held at 0 and becomes
    // 1; a plain 2 becomes 3.
    EXPECT_EQ(platform::PlayerPrefs::GetInt(RateMeModule::prefCloseCountKey),
              std::clamp(c.closed, 0, 1000) + 1);
  }
}

TEST_F(RateMeTest, ThreeClosesEndTheDialogue) {
  for (int i = 1; i <= 3; ++i) {
    // Shown with the limits lifted, since the interval after each close would otherwise refuse the
    // second round.
    ASSERT_TRUE(Module::ShowDialogue(true, true, false));
    Module::OnDialogClosed();
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Module::prefCloseCountKey), i);
  }
  EXPECT_EQ(closed, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(Module::IsValidEvaluation());
}

TEST_F(RateMeTest, TwoNegativeRatingsEndTheDialogue) {
  for (int i = 1; i <= 2; ++i) {
    ASSERT_TRUE(Module::ShowDialogue(true, true, false));
    Module::OnRateStarClicked(false, 0);
    // A negative rating needs no review, so the dialogue is hidden and the count stored within
    // this call.
    Module::OnRateButtonClicked();
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Module::prefNegativeCountKey), i);
    EXPECT_FALSE(Module::IsVisible());
  }
  EXPECT_FALSE(Module::IsValidEvaluation());
  // A rating also takes the dialogue down, but it must not be counted as a close on top.
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Module::prefCloseCountKey), 0);
  EXPECT_EQ(closed, (std::vector<bool>{false, false}));
}

TEST_F(RateMeTest, ClosingAfterAPositiveStarIsAPositiveRating) {
  ASSERT_TRUE(Module::ShowDialogue(true, true, false));
  Module::OnRateStarClicked(true, 0);
  // With a good star chosen, closing starts the review at once instead of adding to the closes.
  Module::OnDialogClosed();
  EXPECT_EQ(Module::countOfCloseDialog(), 0);
  EXPECT_EQ(review->requests, 1);
  // The dialogue stays up while the review runs; more taps on it count nothing.
  Module::OnDialogClosed();
  // Runs past the one-second delay after which a good star starts the review by itself, which
  // shows that the early start has replaced the delayed one and does not come on top of it.
  Seconds(1.5f);
  EXPECT_EQ(review->requests, 1);
  // Counted once the review has been reached.
  EXPECT_EQ(Module::countOfPositiveReview(), 0);
  EXPECT_TRUE(closed.empty());
  review->Finish();
  EXPECT_EQ(Module::countOfPositiveReview(), 1);
  EXPECT_FALSE(Module::IsVisible());
  EXPECT_EQ(closed, std::vector<bool>{true});
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Module::prefPositiveCountKey), 1);
  EXPECT_FALSE(Module::IsValidEvaluation());
}

TEST_F(RateMeTest, APositiveStarStartsTheReviewASecondLaterOnItsOwn) {
  ASSERT_TRUE(Module::ShowDialogue(true, true, false));
  Module::OnRateStarClicked(true, 0);
  // The two waits bracket the delay of one second: 54 frames are too few, 66 are enough.
  Seconds(0.9f);
  EXPECT_EQ(review->requests, 0);
  Seconds(0.2f);
  EXPECT_EQ(review->requests, 1);
  // A later negative star cancels a pending review: nothing more starts.
  review->Finish();
  EXPECT_EQ(Module::countOfPositiveReview(), 1);
  ASSERT_TRUE(Module::ShowDialogue(true, true, false));
  Module::OnRateStarClicked(true, 0);
  // The second tap comes before any frame has run, so the delayed start is still waiting when it
  // is withdrawn. The request count stays at the 1 from the first half, and the dialogue stays
  // open for another choice.
  Module::OnRateStarClicked(false, 0);
  Seconds(2);
  EXPECT_EQ(review->requests, 1);
  EXPECT_TRUE(Module::IsVisible());
}

// A child who taps the good stars and is stopped at the grown-ups' gate has not rated: nothing is
// counted or stored, and the dialogue is offered again after its interval.
TEST_F(RateMeTest, AFailedGateIsNoRating) {
  // Four rounds are more than the three closes or two negatives that end the dialogue, so a failed
  // gate counted as either would make the last check fail.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Module::ShowDialogue(true, true, false)) << i;
    Module::OnRateStarClicked(true, 0);
    Module::OnRateButtonClicked();
    review->Finish(false);
    EXPECT_FALSE(Module::IsVisible());
  }
  EXPECT_EQ(closed, std::vector<bool>(4, false));
  EXPECT_EQ(Module::countOfPositiveReview(), 0);
  EXPECT_EQ(Module::countOfCloseDialog(), 0);
  for (const char* key :
       {Module::prefPositiveCountKey, Module::prefNegativeCountKey, Module::prefCloseCountKey})
    EXPECT_EQ(platform::PlayerPrefs::GetInt(key), 0) << key;
  EXPECT_TRUE(Module::IsValidEvaluation());
}

TEST_F(RateMeTest, WithoutAReviewServiceTheRatingStillCompletes) {
  // With no service there is nothing to wait for: the rating ends inside the button call, without
  // a frame being run, and is reported as positive.
  platform::OutsideServices::InstallInAppReview(nullptr);
  ASSERT_TRUE(Module::ShowDialogue(true, true, false));
  Module::OnRateStarClicked(true, 0);
  Module::OnRateButtonClicked();
  EXPECT_FALSE(Module::IsVisible());
  EXPECT_EQ(closed, std::vector<bool>{true});
}

// The view: stars light up to the left of the pressed one; the rate button waits for a star.
TEST_F(RateMeTest, TheTemplateWiresStarsAndButtonsToTheModule) {
  ASSERT_TRUE(Module::ShowDialogue(true, true, false));
  Seconds(0.1f);
  auto* panel = Module::rate_me_panel();
  ASSERT_NE(Star(5), nullptr);
  auto* rate = panel->GetComponentInChildren<RateButtonScript>();
  ASSERT_NE(rate, nullptr);
  EXPECT_FALSE(rate->button->interactable);
  for (int n = 1; n <= 5; ++n)
    EXPECT_FLOAT_EQ(Star(n)->image->color.a, StarScript::kUnlitAlpha);

  platform::PointerEventData press;
  // Pressing star 3 lights 1 to 3 and leaves 4 and 5 dim. Three stars are not a good rating, yet
  // any star is enough to enable the rate button.
  Star(3)->OnPointerDown(press);
  for (int n = 1; n <= 5; ++n)
    EXPECT_FLOAT_EQ(Star(n)->image->color.a, n <= 3 ? 1.f : StarScript::kUnlitAlpha) << n;
  EXPECT_FALSE(Module::positive());
  EXPECT_TRUE(rate->button->interactable);
  rate->button->onClick.Invoke();
  EXPECT_EQ(Module::countOfNegativeReview(), 1);
  EXPECT_FALSE(panel->activeInHierarchy());

  // Opened again: everything starts unlit, and the last stars mean a good rating.
  ASSERT_TRUE(Module::ShowDialogue(true, true, false));
  EXPECT_FLOAT_EQ(Star(3)->image->color.a, StarScript::kUnlitAlpha);
  EXPECT_FALSE(Star(3)->positive);
  EXPECT_TRUE(Star(5)->positive);
  panel->GetComponentInChildren<CloseButton>()->button->onClick.Invoke();
  // Counted as a plain close, which shows that the star from the first showing was not carried
  // over into this one.
  EXPECT_EQ(Module::countOfCloseDialog(), 1);
}

TEST_F(RateMeTest, TheGamesTextsAreThereInEveryOfferedLanguage) {
  for (Language lang : {Language::English, Language::Russian}) {
    Languages::SaveSetting(lang);
    EXPECT_FALSE(Module::GetLocalisedText().empty()) << LanguageName(lang);
  }
  // A missing texts file or a missing English text is logged as an error, so a count of zero rules
  // out both.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

// The texts file on its own, in a resource folder of the test's making.
TEST(RateMeTextTest, FallsBackToEnglishThenToNothing) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("rateme-text-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  struct Case {
    const char* file;  // none: no texts file
    Language lang;
    const char* expected;
    const char* error;
  };
  // Each line holds a language name, a colon and the text, and the line ending, `\r\n` included,
  // is not part of the result. French is absent from the files, so it takes the English line. An
  // empty file and an absent one both give an empty text but log different errors.
  const Case cases[] = {
      {"German:Gefällt es dir?\r\nEnglish:Do you like it?\n", Language::French, "Do you like it?",
       nullptr},
      {"German:Gefällt es dir?\nEnglish:Do you like it?", Language::German, "Gefällt es dir?",
       nullptr},
      {"German:Gefällt es dir?\n", Language::French, "",
       "RateMeText have no text for English language."},
      {"", Language::English, "", "RateMeText have no text for English language."},
      {nullptr, Language::English, "", "RateMeText not found"},
  };
  for (const Case& c : cases) {
    // Clears what the round before left behind; otherwise the last case, which writes no texts
    // file, would find an older one.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "resources/RateMeModuleRes");
    if (c.file) std::ofstream(root / "resources/RateMeModuleRes/RateMeText.txt") << c.file;
    std::ofstream(root / "resources/ProjectSettings.json")
        << R"({"available_languages": ["English", "German", "French"]})";
    // Created after the files are written, and each stream above is a temporary that closes its
    // file at the end of its statement, so the engine sees complete content.
    platform::Engine engine{Options(root.string())};
    // Starts after the engine is up, so messages from its construction are not counted.
    platform::LogCapture log;
    Languages::SaveSetting(c.lang);
    EXPECT_EQ(RateMeModule::GetLocalisedText(), c.expected) << (c.file ? c.file : "none");
    if (c.error) {
      // Exactly one message is expected, so a lookup that logged the same error twice would fail
      // as well.
      EXPECT_EQ(log.Count(platform::LogLevel::Error, c.error), 1) << c.error;
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace framework
