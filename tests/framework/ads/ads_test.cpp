#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ads/ads_interop.h"
#include "framework/ads/ads_manager.h"
#include "framework/ads/banner_lifecycle.h"
#include "framework/runtime/debug_menu.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scene_offer.h"
#include "framework/scenes/scenes_fixture.h"
#include "platform/core/application.h"
#include "platform/core/event_channel.h"
#include "platform/core/prefs.h"
#include "platform/services/local_mediation.h"
#include "platform/services/outside_services.h"

namespace framework {
namespace {

using platform::LogLevel;

// The banner off "Map", as the game keeps it off its map.
class NoMapBanner : public SmallBannerAdLifecycle {
 public:
  bool IsVisibleOnScene(const std::string& scene) override { return scene != "Map"; }
};

// Interstitials from any scene but the start scene.
class AnyInterstitial : public InterstitialAdsBaseOffer {
 public:
  const SceneList* ScenesList() override { return nullptr; }
};

// A phone with the local mediation stand-in; no ad waits behind an interval or a first-session
// grace unless a case asks for one.
class AdsTest : public ScenesTest {
 protected:
  // Set in the constructor so that the platform is already a phone when Start boots the scene. A
  // desktop test must override it before calling Start.
  AdsTest() { platform::Application::SetPlatform(platform::RuntimePlatform::Android); }

  platform::LocalMediation& Install(platform::LocalMediationOptions o = Quick()) {
    auto m = std::make_shared<platform::LocalMediation>(std::move(o));
    mediation = m.get();
    // Nothing is drawn; a presented ad is just appended here, so cards.size() is the number of ads
    // presented since the list was last cleared.
    mediation->present = [this](const platform::LocalAdCard& card) { cards.push_back(card); };
    platform::OutsideServices::InstallMediation(m);
    return *mediation;
  }

 public:
  // Public because NoInterstitials, which is outside the class, builds on it.
  static platform::LocalMediationOptions Quick() {
    platform::LocalMediationOptions o;
    o.load_seconds = 0;
    o.interstitial_interval = 0;
    o.first_session_grace = 0;
    return o;
  }

 protected:
  // The settings must be in place before Boot reads them. A failed ASSERT here only returns from
  // Start and does not end the calling test.
  void Start(const std::string& scene = "StartMenu") {
    UseSettings(R"({"first_scene_name": "StartMenu", "transition_duration": 0.2})");
    Boot(scene);
    SceneLoaderBase::AddOffer(std::make_shared<AnyInterstitial>());
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == scene; }));
    Frames(1);
  }
  // Counts only what happens after the call, so it has to come before the first event a test wants
  // to see. An entry is the event and the kind joined by a space, such as "shown interstitial".
  void Record() {
    platform::Events().Subscribe<AdsEvent>(
        [this](const AdsEvent& e) { events.push_back(e.event + " " + e.kind); });
  }
  int Seen(const std::string& e) const {
    int n = 0;
    for (const auto& x : events)
      n += x == e;
    return n;
  }

  platform::LocalMediation* mediation = nullptr;
  std::vector<platform::LocalAdCard> cards;
  std::vector<std::string> events;
};

// Covers how the stored switch is read at startup, and then how the setter writes it. The stored 4
// is outside the supported mask of 3 and still enables both supported types, so the number works
// as on or off and not as a mask.
TEST_F(AdsTest, StoredTypesCountOnlyAsZeroOrNot) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    int old_disabled;
    AdTypeFlags expected;
  };
  const AdTypeFlags supported = AdTypeFlags::Small | AdTypeFlags::Interstitial;
  for (const Case c :
       {Case{"zero", 0, 0, AdTypeFlags::None}, Case{"any other", 4, 0, supported},
        Case{"old key", -1, 1, AdTypeFlags::None}, Case{"nothing stored", -1, 0, supported}}) {
    // Wiping the store makes "absent" true for the cases marked -1, whatever an earlier case
    // wrote.
    platform::PlayerPrefs::DeleteAll();
    if (c.stored >= 0) platform::PlayerPrefs::SetInt(AdsInterop::kEnabledAdsKey, c.stored);
    platform::PlayerPrefs::SetInt(AdsInterop::kOldDisabledKey, c.old_disabled);
    AdsInterop::SetEnabledAds(AdTypeFlags::None);
    EXPECT_EQ(AdsInterop::InitAndGetAd(supported, AdTypeFlags::None), c.expected) << c.name;
  }
  // The setter masks, stores and drops the older key, and a repeat changes nothing.
  AdsInterop::SetEnabledAds(AdTypeFlags::None);
  // Starting from None, Everything is cut down to the two supported types and stored as 3. The
  // second, equal call must not notify again, so there is exactly one entry.
  std::vector<AdTypeFlags> changes;
  AdsInterop::OnEnabledAdsChanged().Add([&](AdTypeFlags f) { changes.push_back(f); });
  platform::PlayerPrefs::SetInt(AdsInterop::kOldDisabledKey, 1);
  AdsInterop::SetEnabledAds(AdTypeFlags::Everything);
  AdsInterop::SetEnabledAds(AdTypeFlags::Everything);
  EXPECT_EQ(changes, std::vector<AdTypeFlags>{supported});
  EXPECT_EQ(platform::PlayerPrefs::GetInt(AdsInterop::kEnabledAdsKey), 3);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey(AdsInterop::kOldDisabledKey));
}

TEST_F(AdsTest, TheRequestIsChildDirectedWithConsentDenied) {
  Install();
  Start();
  AdsManager::CreateManager();
  ASSERT_NE(AdsManager::current(), nullptr);
  EXPECT_TRUE(mediation->settings().child_directed);
  EXPECT_TRUE(mediation->settings().non_personalized);
  EXPECT_FALSE(mediation->settings().consent_accepted);
  EXPECT_TRUE(mediation->settings().callbacks_on_main_thread);
  using Extras = std::vector<std::pair<std::string, std::string>>;
  // Compares the whole list in order, so an added or moved extra fails as well.
  EXPECT_EQ(mediation->last_request().network_extras,
            (Extras{{"YFD_2_6768", ""}, {"advertiser_tracking", "0"}}));
  EXPECT_EQ(mediation->last_request().enabled_formats, 7);
}

TEST_F(AdsTest, ThePhoneMakesTheManagerFiveSecondsInAndADesktopWithoutServiceAsksNothing) {
  Install();
  Start();
  // The hooks ran at start: no manager yet on a phone, every show refused.
  EXPECT_EQ(AdsManager::current(), nullptr);
  EXPECT_FALSE(AdsManager::ShowInterstitial(false));
  // The manager must still be missing 4.5 seconds after Start and exist at 5.5, which brackets the
  // five-second mark.
  Seconds(4.5);
  EXPECT_EQ(AdsManager::current(), nullptr);
  Seconds(1);
  EXPECT_NE(AdsManager::current(), nullptr);
}

TEST_F(AdsTest, ADesktopWithoutServiceLogsNoAdErrors) {
  // No mediation is installed here, and the platform changes before Start so that the boot already
  // sees a desktop.
  platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
  Start();
  // Runs past the five seconds after which a phone would have its manager.
  Seconds(6);
  EXPECT_EQ(AdsManager::current(), nullptr);
  EXPECT_FALSE(AdsManager::ShowInterstitial(false));
  bool closed = false;
  // The listener is added after the request and still hears the close, because a refused request
  // reports it on a later frame and not from inside the call.
  AdsManager::OnInterstitialClosed().Add([&] { closed = true; });
  Frames(2);
  EXPECT_TRUE(closed);
  EXPECT_EQ(LogLines(LogLevel::Error, "ADS"), 0);
}

TEST_F(AdsTest, AnInterstitialOverARunningAdClosesOnceFromTheRunningOne) {
  Install();
  Start();
  AdsManager::CreateManager();
  Record();
  int closed = 0;
  AdsManager::OnInterstitialClosed().Add([&] { ++closed; });
  ASSERT_TRUE(AdsManager::ShowInterstitial(false));
  EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());
  // The second request returns true because an ad is on screen, yet it presents no second card and
  // logs an error.
  EXPECT_TRUE(AdsManager::ShowInterstitial(false));
  EXPECT_EQ(cards.size(), 1u);
  EXPECT_EQ(LogLines(LogLevel::Error, "Show Interstitial failed: Fullscreen Ad already visible"),
            1);
  // These frames come before the close on purpose. If the second request were treated as refused,
  // its own close would arrive here and the count would end at 2.
  Frames(2);
  mediation->Close(false);
  Frames(2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
  EXPECT_EQ(Seen("shown interstitial"), 1);
  EXPECT_EQ(Seen("closed interstitial"), 1);
  // The impression is kept with its creative in brackets.
  EXPECT_EQ(AdsManager::GetInfoLastActiveAd(AdType::Interstitial), "HouseTestAds(house-test-1)");
}

TEST_F(AdsTest, ARefusedInterstitialClosesOnTheNextFrame) {
  auto o = Quick();
  // A load of 30 seconds cannot finish in the single frame this test runs, so the request is sure
  // to find no ad.
  o.load_seconds = 30;  // nothing ready
  Install(o);
  Start();
  AdsManager::CreateManager();
  int closed = 0;
  AdsManager::OnInterstitialClosed().Add([&] { ++closed; });
  EXPECT_FALSE(AdsManager::ShowInterstitial(false));
  // The close must not arrive inside the request, so a caller can finish its own work before it is
  // told to go on.
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(LogLines(LogLevel::Info, "Show Interstitial failed. Ad not ready."), 0);  // channel off
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
}

// Both limits must have passed. At 300 seconds the 180 interval is over but the 600 grace is not;
// 310 more make 610 and clear both. After the close, 170 seconds are still inside the interval and
// 185 are past it.
TEST_F(AdsTest, TheIntervalAndTheFirstSessionHoldInterstitialsBack) {
  auto o = Quick();
  o.interstitial_interval = 180;
  o.first_session_grace = 600;
  Install(o);
  Start();
  AdsManager::CreateManager();
  Seconds(300);  // past the interval, still in the first session's grace
  EXPECT_FALSE(AdsManager::IsInterstitialReady());
  Seconds(310);
  ASSERT_TRUE(AdsManager::ShowInterstitial(false));
  mediation->Close(false);
  Frames(1);
  Seconds(170);
  EXPECT_FALSE(AdsManager::IsInterstitialReady());
  Seconds(15);
  EXPECT_TRUE(AdsManager::IsInterstitialReady());
}

// Checks that whoever asks for a reward gets one answer, either success or failure, and never both
// or none. With rewarded ads switched off the answer is success, so the player is not denied a
// reward for an ad that cannot be shown.
TEST_F(AdsTest, ARewardedRequestEndsInExactlyOneCallback) {
  struct Case {
    const char* name;
    bool rewarded_enabled;
    bool closed_early;
    bool fail_to_show;
    const char* expected;
  };
  for (const Case c : {Case{"watched", true, false, false, "success"},
                       Case{"closed early", true, true, false, "fail"},
                       Case{"failed to show", true, false, true, "fail"},
                       Case{"rewarded not enabled", false, false, false, "success"}}) {
    auto o = Quick();
    o.video_closed_early = c.closed_early;
    o.fail_to_show = c.fail_to_show;
    Install(o);
    if (AdsManager::current() == nullptr) Start();
    AdsManager::CreateManager();
    AdsInterop::SetEnabledAds(c.rewarded_enabled ? AdTypeFlags::Everything
                                                 : AdTypeFlags::Small | AdTypeFlags::Interstitial);
    std::vector<std::string> got;
    AdsManager::TryShowRewardedVideoAd([&] { got.push_back("success"); },
                                       [&] { got.push_back("fail"); });
    EXPECT_TRUE(got.empty()) << c.name;
    Frames(2);
    if (mediation->showing()) mediation->Close(/*watched=*/true);
    Frames(2);
    EXPECT_EQ(got, std::vector<std::string>{c.expected}) << c.name;
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible()) << c.name;
    // The enabled types are static, so the last case's reduced set is put back before anything
    // else uses them.
    AdsInterop::SetEnabledAds(AdTypeFlags::Everything);
  }
}

platform::LocalMediationOptions NoInterstitials() {
  auto o = AdsTest::Quick();
  // A billion seconds is more than 31 years, so no interstitial becomes ready. Otherwise a scene
  // change would show one and wait for a close that the banner tests never send.
  o.interstitial_interval = 1e9f;
  return o;
}

TEST_F(AdsTest, TheBannerFollowsTheScenesAcrossFades) {
  Install(NoInterstitials());
  Start("InitScene");
  // Never on the start scene, even once the manager exists.
  AdsManager::CreateManager();
  EXPECT_FALSE(AdsManager::GetBannerVisible());
  InstallBannerLifecycle<NoMapBanner>();
  Record();
  // No switch is requested here: the boot scene moves on to StartMenu by itself. Record comes
  // first so that this first showing is counted.
  ASSERT_TRUE(
      RunUntil([&] { return ActiveScene() == "StartMenu" && AdsManager::GetBannerVisible(); }));
  EXPECT_EQ(AdsManager::GetAdPos(), BannerPosition::BottomCenter);
  // Hidden while a fade covers the screen, back on the next scene.
  SceneLoaderBase::SwitchToScene("Level");
  ASSERT_TRUE(RunUntil([] { return SceneLoaderBase::IsLoadingLevel(); }));
  Frames(2);
  EXPECT_FALSE(AdsManager::GetBannerVisible());
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Level" && AdsManager::GetBannerVisible(); }));
  // A hide on request holds until the next fade; the next scene's rules then apply.
  AdsManager::HideSmallBanner();
  EXPECT_FALSE(AdsManager::GetBannerVisible());
  // Restoring the impression must not undo a hide that was asked for.
  AdsManager::bannerLifecycle().RestoreImpression();
  EXPECT_FALSE(AdsManager::GetBannerVisible());
  SceneLoaderBase::SwitchToScene("StartMenu");
  ASSERT_TRUE(
      RunUntil([&] { return ActiveScene() == "StartMenu" && AdsManager::GetBannerVisible(); }));
  // Shown on request and then on the map: the map's rule wins after the fade.
  AdsManager::ShowSmallBanner();
  SceneLoaderBase::SwitchToScene("Map");
  ASSERT_TRUE(
      RunUntil([&] { return ActiveScene() == "Map" && !SceneLoaderBase::IsLoadingLevel(); }));
  // Gives a late showing time to appear, so the check below does not pass merely because it looked
  // too early.
  Frames(30);
  EXPECT_FALSE(AdsManager::GetBannerVisible());
  // The banner is shown on StartMenu, on Level and on StartMenu again. It is hidden by the fade to
  // Level, by the request there and by the fade to the map.
  EXPECT_GE(Seen("banner_shown banner"), 3);
  EXPECT_GE(Seen("banner_hidden banner"), 3);
}

// A lifecycle installed while the banner is up must take over its visibility and requested
// position, or the screen and the new object would disagree. The pointer returned is the manager's
// current lifecycle, as the address check shows.
TEST_F(AdsTest, AReplacingLifecycleTakesOverTheState) {
  Install(NoInterstitials());
  Start();
  AdsManager::CreateManager();
  ASSERT_TRUE(RunUntil([] { return AdsManager::GetBannerVisible(); }));
  AdsManager::SetBannerPosition(BannerPosition::TopLeft);
  NoMapBanner* next = InstallBannerLifecycle<NoMapBanner>();
  EXPECT_EQ(&AdsManager::bannerLifecycle(), next);
  EXPECT_TRUE(next->visibleNow);
  EXPECT_TRUE(next->shouldVisible);
  EXPECT_EQ(next->positionByAPI, BannerPosition::TopLeft);
  // Equals tells kinds of lifecycle apart: a plain base object differs, while a newly made
  // NoMapBanner matches.
  EXPECT_FALSE(next->Equals(SmallBannerAdLifecycle{}));
  EXPECT_TRUE(next->Equals(NoMapBanner{}));
  // Only the new one hears the fades.
  SceneLoaderBase::SwitchToScene("Map");
  ASSERT_TRUE(
      RunUntil([&] { return ActiveScene() == "Map" && !SceneLoaderBase::IsLoadingLevel(); }));
  Frames(30);
  EXPECT_FALSE(AdsManager::GetBannerVisible());
  // A position set by request lasts only until the next fade, which clears it.
  EXPECT_EQ(next->positionByAPI, BannerPosition::Undefined);
}

// The first round moves to Level behind a shown ad and the second goes back to StartMenu with an
// ad that fails to show. The targets differ because a switch has to leave the active scene.
TEST_F(AdsTest, ATransitionWaitsForAShownInterstitialAndARefusedOneDoesNotStall) {
  for (bool fail : {false, true}) {
    auto o = Quick();
    o.fail_to_show = fail;
    Install(o);
    if (AdsManager::current() == nullptr) Start();
    AdsManager::CreateManager();
    cards.clear();
    const std::string target = fail ? "StartMenu" : "Level";
    SceneLoaderBase::SwitchToScene(target);
    if (!fail) {
      ASSERT_TRUE(RunUntil([&] { return !cards.empty(); }));
      // Three seconds is far longer than the 0.2 second transition, so if the target is still not
      // active, it is the ad that holds it.
      Seconds(3);
      EXPECT_NE(ActiveScene(), target) << "the transition waits for the ad";
      // Only the first round closes an ad. The second has to reach its scene with no close from
      // the test, which proves that the failure releases the transition.
      mediation->Close(false);
    }
    EXPECT_TRUE(RunUntil([&] {
      return ActiveScene() == target && !SceneLoaderBase::IsLoadingLevel();
    })) << fail;
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
  }
}

// The stand-in's switches as a tester uses them, through the diagnostics menu's entries.
class AdsMenuTest : public AdsTest {
 protected:
  // A missing entry fails the test and then yields an empty one, so the returned reference stays
  // valid. The static object is needed because a local would be gone on return.
  static const DebugMenu::Entry& Entry(std::string_view name) {
    const DebugMenu::Entry* e = DebugMenu::Find("Advertising", name);
    EXPECT_NE(e, nullptr) << name;
    static const DebugMenu::Entry none;
    return e ? *e : none;
  }
  static void Toggle(std::string_view name, bool on) {
    // The setter is checked first because the empty fallback entry has none, and calling it would
    // hide the clear failure already reported.
    if (const auto& e = Entry(name); e.set) e.set(on);
  }
  static void Interval(int seconds) {
    if (const auto& e = Entry("Seconds between interstitials"); e.set_number) e.set_number(seconds);
  }
  // A move to `scene` that asks for an interstitial; true when it got there.
  bool MoveTo(const std::string& scene) {
    SceneLoaderBase::SwitchToScene(scene);
    return RunUntil([&] { return ActiveScene() == scene && !SceneLoaderBase::IsLoadingLevel(); });
  }
};

// Without fill the loaded ad is gone at once, the next move shows none and goes on; with fill
// back an ad loads again. Stored, a later stand-in starts without fill.
TEST_F(AdsMenuTest, NoFillShowsNoAdAndTheGameGoesOn) {
  Install();
  Start();
  AdsManager::CreateManager();
  // Even a load time of zero needs a frame before the ad counts as ready.
  Frames(1);
  ASSERT_TRUE(AdsManager::IsInterstitialReady());
  EXPECT_TRUE(Entry("Test ads fill").get());
  Toggle("Test ads fill", false);
  EXPECT_FALSE(Entry("Test ads fill").get());
  EXPECT_FALSE(AdsManager::IsInterstitialReady()) << "the loaded ad went with the fill";
  // Nobody closes an ad here, so arriving proves that none was holding the move.
  EXPECT_TRUE(MoveTo("Level"));
  EXPECT_TRUE(cards.empty());
  EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
  // The default of -1 tells a stored 0 apart from nothing stored.
  EXPECT_EQ(platform::PlayerPrefs::GetInt(AdsManager::kStandInFillKey, -1), 0);

  Install();  // the next start's stand-in, with the settings' full fill
  AdsManager::CreateManager();
  Frames(1);
  EXPECT_EQ(mediation->options().fill_rate, 0.0);
  EXPECT_FALSE(AdsManager::IsInterstitialReady());
  Toggle("Test ads fill", true);
  Frames(1);
  EXPECT_TRUE(AdsManager::ShowInterstitial(false));
  EXPECT_EQ(cards.size(), 1u);
}

// Switched to fail, a ready ad fails to show: logged, nothing left on screen, the move goes
// on; switched back, the next one shows.
TEST_F(AdsMenuTest, AFailingShowFailsCleanly) {
  Install();
  Start();
  AdsManager::CreateManager();
  Frames(1);
  Toggle("Test ads fail to show", true);
  EXPECT_TRUE(Entry("Test ads fail to show").get());
  // The ad must be ready first; otherwise the move would pass because nothing was loaded, without
  // testing a failed show.
  ASSERT_TRUE(AdsManager::IsInterstitialReady());
  EXPECT_TRUE(MoveTo("Level"));
  EXPECT_TRUE(cards.empty());
  EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
  EXPECT_EQ(
      LogLines(LogLevel::Warning, "Interstitial Ad Failed to Show: The stand-in is set to fail"),
      1);
  Toggle("Test ads fail to show", false);
  EXPECT_TRUE(AdsManager::ShowInterstitial(false));
  EXPECT_EQ(cards.size(), 1u);
}

// The interval counts from the last interstitial's close: shortened, the next one may come at
// once; lengthened, it waits again.
TEST_F(AdsMenuTest, TheIntervalMovesTheNextInterstitial) {
  // After the close 70 seconds pass: too few for 180, enough once the interval is 60, and too few
  // again at 300. Another 235 make 305, which is past it. The changes act at once because the time
  // since the close is kept and only the limit moves.
  auto o = Quick();
  o.interstitial_interval = 180;
  Install(o);
  Start();
  AdsManager::CreateManager();
  EXPECT_EQ(Entry("Seconds between interstitials").get_number(), 180);
  Seconds(190);  // past the interval from the manager made five seconds in
  ASSERT_TRUE(AdsManager::ShowInterstitial(false));
  mediation->Close(false);
  Frames(1);
  Seconds(70);
  EXPECT_FALSE(AdsManager::IsInterstitialReady());
  Interval(60);
  EXPECT_TRUE(AdsManager::IsInterstitialReady());
  Interval(300);
  EXPECT_EQ(Entry("Seconds between interstitials").get_number(), 300);
  EXPECT_FALSE(AdsManager::IsInterstitialReady());
  Seconds(235);
  EXPECT_TRUE(AdsManager::IsInterstitialReady());
  EXPECT_EQ(platform::PlayerPrefs::GetInt(AdsManager::kStandInIntervalKey), 300);
}

}  // namespace
}  // namespace framework
