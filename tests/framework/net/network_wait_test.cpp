/*
 * Checks the wait that holds a routine until the network may be used, the warning panel it shows
 * meanwhile, and the cover that NoInternetPlug puts up while offline. A test forces a reachability
 * state and then steps the wait: KeepWaiting looks at the state, shows, changes or closes the
 * panel, and tells whether to go on waiting. The forced state and the WiFi-only choice are set
 * through static calls, so they are set before the wait or plug that has to see them is made.
 */
#include "framework/net/network_reachability.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/framework_runtime.h"
#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/motion/motion_components.h"
#include "platform/ui/event_system.h"

namespace framework {
namespace {

using platform::Application;
using NR = platform::NetworkReachability;

// The game's own warning-panel template, so the texts and controls are the shipped ones.
class NetworkWaitTest : public ::testing::Test {
 protected:
  // The engine and log members already exist when this body runs. Component types are registered
  // here, before a test makes the wait build its panel from the template.
  NetworkWaitTest() {
    RegisterFrameworkComponents();
    platform::RegisterMotionComponents();
    KRYSettings::UseSettingsText(R"({"locale_text_format": "none"})", "test");
  }
  static platform::EngineOptions Opts() {
    platform::EngineOptions o;
    o.assets_root = RC_FIXTURES_DIR "/../../assets";
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  // One step of the wait, then a frame, as a routine yielding it would see.
  bool Step(WaitAllowInternet& wait) {
    // The answer is taken before the frame runs, so it reflects the state forced by the test and
    // not anything the frame changes.
    const bool keep = wait.KeepWaiting();
    engine.RunFrame();
    return keep;
  }
  // Gives an empty string when there is no panel or no text field, so a missing warning fails the
  // comparison and does not crash the test.
  static std::string Message(const WaitAllowInternet& wait) {
    return wait.panel() && wait.panel()->warning_text ? wait.panel()->warning_text->text : "";
  }

  platform::Engine engine{Opts()};
  platform::LogCapture log;
};

// WiFi only is not switched on here, so a carrier connection is as good as a local one. 255 is the
// reachability a wait holds before its first step, distinct from the 0 that stands for not
// reachable.
TEST_F(NetworkWaitTest, AnAllowedConnectionEndsTheWaitAtOnce) {
  for (NR state : {NR::ReachableViaLocalAreaNetwork, NR::ReachableViaCarrierDataNetwork}) {
    Application::ForceInternetReachability(state);
    WaitAllowInternet wait;
    EXPECT_EQ(wait.currentReachability(), 255);
    EXPECT_FALSE(Step(wait));
    EXPECT_FALSE(wait.dialogVisible());
  }
  EXPECT_FALSE(WarningPanel::IsShown());
}

TEST_F(NetworkWaitTest, OfflineShowsTheWaitingWarningUntilTheNetworkIsBack) {
  Application::ForceInternetReachability(NR::NotReachable);
  auto wait = NetworkReachabilityHandler::WaitAllowLoading();
  EXPECT_TRUE(Step(*wait));  // first step: the state is new, no warning yet
  EXPECT_FALSE(wait->dialogVisible());
  EXPECT_EQ(wait->currentReachability(), 0);
  EXPECT_TRUE(Step(*wait));
  ASSERT_TRUE(wait->dialogVisible());
  EXPECT_EQ(Message(*wait), "Waiting for network connection");
  EXPECT_TRUE(wait->panel()->endless_process_enabled);
  // Keeps a handle of its own, because the wait lets go of the panel once it closes. The panel may
  // then be gone already or just be marked as disposed, and the last check accepts either.
  const auto panel = wait->panel();

  Application::ForceInternetReachability(NR::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(Step(*wait));
  EXPECT_FALSE(wait->dialogVisible());
  EXPECT_TRUE(!panel || panel->disposed);
}

TEST_F(NetworkWaitTest, GoingOfflineAndBackDuringTheWait) {
  // A routine yields the wait: it runs on only once the network is there again.
  Application::ForceInternetReachability(NR::ReachableViaCarrierDataNetwork);
  WaitAllowInternet::SetUseWiFiOnly(true);
  bool done = false;
  auto wait = std::make_shared<WaitAllowInternet>();
  // The wait and the flag are passed as parameters because a coroutine copies its parameters into
  // its own frame. Captures would stay in the lambda object, a temporary that is gone before the
  // routine resumes.
  CoroutineHandler::Start([](std::shared_ptr<WaitAllowInternet> w, bool* d) -> platform::Routine {
    co_yield w;
    *d = true;
  }(wait, &done));
  // The warning needs two steps, one to notice the state and one to show the panel, so three
  // frames are enough.
  engine.RunFrames(3);
  ASSERT_TRUE(wait->dialogVisible());
  EXPECT_EQ(Message(*wait), "Recommended to use WiFi only");
  Application::ForceInternetReachability(NR::NotReachable);
  // The wait stays the same while its reason changes: the new state replaces the WiFi advice with
  // the offline text.
  engine.RunFrames(3);
  EXPECT_EQ(Message(*wait), "Waiting for network connection");
  EXPECT_FALSE(done);
  Application::ForceInternetReachability(NR::ReachableViaLocalAreaNetwork);
  engine.RunFrames(2);
  EXPECT_TRUE(done);
  EXPECT_FALSE(wait->dialogVisible());
}

// Accepting stores whatever the toggle says; cancelling turns the WiFi-only choice off even if the
// toggle is on. On a carrier connection the wait then goes on exactly when the choice is still
// set, which is why later steps are compared with that same value.
TEST_F(NetworkWaitTest, TheWiFiWarningSetsOrClearsTheChoice) {
  struct Case {
    bool toggle_on;
    bool accept;
    bool wifi_only_after;
  };
  for (const Case& c :
       {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.toggle_on) + std::to_string(c.accept));
    Application::ForceInternetReachability(NR::ReachableViaCarrierDataNetwork);
    WaitAllowInternet::SetUseWiFiOnly(true);
    WaitAllowInternet wait;
    EXPECT_TRUE(Step(wait));
    EXPECT_FALSE(wait.dialogVisible());
    EXPECT_TRUE(Step(wait));  // the second step shows it
    ASSERT_TRUE(wait.dialogVisible());
    WarningPanel* p = wait.panel().Get();
    EXPECT_TRUE(p->toggle->isOn());
    EXPECT_EQ(p->toggle_text->text, "Using WiFi only");
    p->toggle->SetIsOn(c.toggle_on);
    (c.accept ? p->accept_button : p->cancel_button)->onClick.Invoke();
    EXPECT_EQ(WaitAllowInternet::isUseWiFiOnly(), c.wifi_only_after);
    EXPECT_EQ(NetworkReachabilityHandler::isUseWiFiOnly(), c.wifi_only_after);
    // Closed by the player: not shown again in the same state.
    engine.RunFrames(40);
    EXPECT_EQ(Step(wait), c.wifi_only_after);
    // A second step is needed, because a warning appears on the second step at the earliest and
    // one step could miss its return.
    EXPECT_EQ(Step(wait), c.wifi_only_after);
    EXPECT_FALSE(WarningPanel::IsShown());
  }
}

TEST_F(NetworkWaitTest, RussianTexts) {
  KRYSettings::UseSettingsText(R"({"locale_text_format": "none"})", "test");
  // No table is loaded with these settings; the wait's texts follow the stored language number,
  // here 30 for Russian.
  platform::PlayerPrefs::SetInt("CurrentLanguage", 30);
  EXPECT_EQ(WaitAllowInternet::LangTextWaitNetworcConnection(), "Ожидание сетевого подключения");
  Application::ForceInternetReachability(NR::ReachableViaCarrierDataNetwork);
  WaitAllowInternet::SetUseWiFiOnly(true);
  WaitAllowInternet wait;
  Step(wait);
  Step(wait);
  EXPECT_EQ(Message(wait), "Рекомендуется использовать только сеть WiFi");
  EXPECT_EQ(wait.panel()->toggle_text->text, "Использовать WiFi сеть");
}

TEST_F(NetworkWaitTest, TheCallerCanReleaseTheWaitOrSilenceIt) {
  Application::ForceInternetReachability(NR::NotReachable);
  bool still_wait = true, display = false;
  // The first callback says whether the caller still wants to wait, the second whether the warning
  // may show. Both capture by reference, so a changed flag takes effect at the next step.
  WaitAllowInternet wait([&] { return still_wait; }, [&] { return display; });
  // Four steps, twice as many as a warning needs, show that it is held back and not merely late.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Step(wait));
  EXPECT_FALSE(wait.dialogVisible());
  display = true;
  EXPECT_TRUE(Step(wait));
  EXPECT_TRUE(wait.dialogVisible());
  display = false;  // asked again: hidden, still waiting
  EXPECT_TRUE(Step(wait));
  EXPECT_FALSE(wait.dialogVisible());
  display = true;
  EXPECT_TRUE(Step(wait));
  EXPECT_TRUE(wait.dialogVisible());
  // Ends the wait and hides the warning although the network is still unreachable.
  still_wait = false;
  EXPECT_FALSE(Step(wait));
  EXPECT_FALSE(wait.dialogVisible());
}

// The inner scope destroys the wait while its panel is open. The handle is declared outside it so
// that the panel's fate can be checked afterwards.
TEST_F(NetworkWaitTest, AWaitDestroyedMidWayTakesItsWarningAlong) {
  Application::ForceInternetReachability(NR::NotReachable);
  platform::Handle<WarningPanel> panel;
  {
    WaitAllowInternet wait;
    Step(wait);
    Step(wait);
    panel = wait.panel();
    ASSERT_TRUE(panel);
  }
  EXPECT_TRUE(!panel || panel->disposed);
}

// The assets folder does not exist, so there is no template to build from and the panel comes up
// flagged as an empty prefab. The wait must still hold on a carrier connection, leave the
// WiFi-only choice as it was, and end once a local network is there.
TEST(NetworkWaitBare, WithoutThePanelTemplateTheWaitStillRuns) {
  RegisterFrameworkComponents();
  platform::EngineOptions o;
  o.assets_root = "/nonexistent";
  o.persistent_prefs = false;
  platform::Engine engine(std::move(o));
  platform::LogCapture log;
  KRYSettings::UseSettingsText(R"({"locale_text_format": "none"})", "test");
  Application::ForceInternetReachability(NR::ReachableViaCarrierDataNetwork);
  WaitAllowInternet::SetUseWiFiOnly(true);
  WaitAllowInternet wait;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(wait.KeepWaiting());
    engine.RunFrame();
  }
  ASSERT_TRUE(wait.dialogVisible());
  ASSERT_TRUE(wait.panel());
  EXPECT_TRUE(wait.panel()->is_empty_prefab);
  EXPECT_TRUE(WaitAllowInternet::isUseWiFiOnly());
  Application::ForceInternetReachability(NR::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(wait.KeepWaiting());
}

// ---------------------------------------------------------------------------------------------

class NoInternetPlugTest : public NetworkWaitTest {
 protected:
  // The host is inactive while it is put together, so the plug does not start before its cover and
  // its bundle setting are in place. Activating it last starts the check.
  NoInternetPlug* Make(bool for_bundles_only = false) {
    auto* host = platform::GameObject::Create("Plugged");
    host->SetActive(false);
    auto* cover = platform::GameObject::Create("Cover", host);
    auto* p = host->AddComponent<NoInternetPlug>();
    p->plug = cover;
    p->forAssetBundlesOnly = for_bundles_only;
    host->SetActive(true);
    return p;
  }
};

TEST_F(NoInternetPlugTest, TheCoverFollowsTheConnectionEverySecond) {
  Application::ForceInternetReachability(NR::NotReachable);
  NoInternetPlug* p = Make();
  EXPECT_TRUE(p->plug->activeSelf());  // at once
  Application::ForceInternetReachability(NR::ReachableViaCarrierDataNetwork);
  // Half a simulated second, too early for the next check. The 35 frames after it make 65 in all,
  // about 1.08 seconds, so one check has run by then.
  engine.RunFrames(30);
  EXPECT_TRUE(p->plug->activeSelf());
  engine.RunFrames(35);
  EXPECT_FALSE(p->plug->activeSelf());

  // A touch while offline selects it.
  Application::ForceInternetReachability(NR::NotReachable);
  auto* events_host = platform::GameObject::Create("EventSystem");
  auto* events = events_host->AddComponent<platform::EventSystem>();
  engine.RunFrame();
  platform::PointerEventData data;
  p->OnPointerClick(data);
  EXPECT_EQ(events->currentSelectedGameObject(), p->gameObject());

  // Disabled: the check stops.
  p->SetEnabled(false);
  EXPECT_FALSE(p->action.IsRunning());
  Application::ForceInternetReachability(NR::ReachableViaLocalAreaNetwork);
  // Shown by hand while a local network is there: a check that still ran would hide the cover
  // within the 130 frames, a little over two seconds.
  p->plug->SetActive(true);
  engine.RunFrames(130);
  EXPECT_TRUE(p->plug->activeSelf());
}

TEST_F(NoInternetPlugTest, ForBundlesOnlyItWaitsForBundles) {
  Application::ForceInternetReachability(NR::NotReachable);
  NoInternetPlug* p = Make(true);  // bundles are off in these settings
  EXPECT_TRUE(p->plug->activeSelf());
  // Hidden by hand while offline. With bundles off no check runs, so 130 frames later the cover
  // has not come back.
  p->plug->SetActive(false);
  engine.RunFrames(130);
  EXPECT_FALSE(p->plug->activeSelf());
  EXPECT_FALSE(p->action.IsRunning());
}

}  // namespace
}  // namespace framework
