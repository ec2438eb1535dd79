/*
 * Exercises the offers that a scene change consults: how SceneLoaderBase registers, sorts, asks
 * and drops them, what the base offer classes decide in TryShow, and how a transition detours
 * through an offer scene and resumes. Many tests call CheckAllOffers or TryShow directly and read
 * the outcome from the replies, the shared `asked` list, the log and the loader's state, with an
 * idle handler installed where a redirect needs a target to rewrite. The last two boot real scenes
 * and run the transitions frame by frame. Offers, handler and suspended scene belong to the
 * loader, not to the fixture, so a step that needs a certain state sets it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ads/ads_manager.h"
#include "framework/analytics/analytics_manager.h"
#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scene_loader_state.h"
#include "framework/scenes/scene_offer.h"
#include "framework/scenes/scenes_fixture.h"
#include "framework/scenes/transition_handler.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace framework {
namespace {

using platform::LogLevel;

// An offer whose answers the test sets; every question it is asked goes into `asked`.
class ScriptedOffer : public ISceneOffer {
 public:
  // `asked` is borrowed and may be null when a test does not care about the questions.
  ScriptedOffer(std::string name, int prio, std::vector<std::string>* asked)
      : name_(std::move(name)), prio_(prio), asked_(asked) {}
  bool IsEmpty() override { return empty; }
  bool IsValid() override { return valid; }
  int priority() override { return prio_; }
  // The name is recorded before on_show and the throw, so an offer that fails still counts as
  // asked.
  OfferReply TryShow(const std::string& current, const std::string& target) override {
    if (asked_) asked_->push_back(name_);
    if (on_show) on_show(current, target);
    if (throws) throw std::runtime_error("broken " + name_);
    return reply;
  }
  const SceneList* ScenesList() override { return nullptr; }
  std::string OfferScene() override { return offer_scene; }

  bool empty = false;
  bool valid = true;
  bool throws = false;
  // Skipped lets the walk pass on to the next offer, so a test sets only the offers that should
  // act.
  OfferReply reply = OfferReply::Skipped;
  std::string offer_scene;
  std::function<void(const std::string&, const std::string&)> on_show;

 private:
  std::string name_;
  int prio_;
  std::vector<std::string>* asked_;
};

// An offer scene shown from StartMenu and Level, with the base rules.
class LevelOffer : public SceneOfferBase {
 public:
  int priority() override { return 10; }
  std::string OfferScene() override { return scene; }
  const SceneList* ScenesList() override { return &scenes; }

  std::string scene = "Offer";
  SceneList scenes{"StartMenu", "Level"};
};

// Sleepless offer with a settable scene list and never-sleep switch; as constructed it counts as
// empty. Its priority comes from the base class and is expected to be 80.
class Sleepless : public SleeplessSceneBaseOffer {
 public:
  const SceneList* ScenesList() override { return &scenes; }
  bool IsNeverSleepScreen() override { return never; }
  SceneList scenes;
  bool never = false;
};

// Here the scene list works the other way round from LevelOffer's: it names the scenes from which
// no ad may be requested.
class Interstitial : public InterstitialAdsBaseOffer {
 public:
  const SceneList* ScenesList() override { return &blocked; }
  void OnShow(const std::string& scene) override { shown_from = scene; }
  SceneList blocked{"None", "Blocked"};
  std::string shown_from;
};

// A registered transition that never runs: it only takes redirects and completions.
class IdleHandler : public TransitionHandler {
 public:
  explicit IdleHandler(std::string target) : TransitionHandler(std::move(target), 0) {}
  void PrepareTransition() override {}
  // The single co_return makes this a coroutine, so it yields a valid Routine with nothing to do.
  platform::Routine LoadAction() override { co_return; }
  // Notes the offer instead of resuming anything, so a test can tell that a completion reached the
  // running handler.
  void CompleteOffer(ISceneOffer* offer) override { completed.push_back(offer); }
  const char* TypeName() const override { return "IdleHandler"; }
  std::vector<ISceneOffer*> completed;
};

// Starts with scene loader logging switched on and the network reachable. Tests count the loader's
// Info lines, and an offer with the base rules skips when there is no connection.
class SceneOffersTest : public ScenesTest {
 protected:
  SceneOffersTest() {
    KRYDebugExtensions::SetEnabled(KRYDebug::SceneLoader, true);
    SetReachable(true);
  }
  void SetReachable(bool reachable) {
    engine.app().has_forced_reachability = true;
    engine.app().forced_reachability =
        reachable ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                  : platform::NetworkReachability::NotReachable;
  }
  // Registers the offer and returns the same object, so a test can still change its answers while
  // the loader holds it.
  std::shared_ptr<ScriptedOffer> Scripted(const std::string& name, int prio) {
    auto o = std::make_shared<ScriptedOffer>(name, prio, &asked);
    SceneLoaderBase::AddOffer(o);
    return o;
  }
  // Writes the handler straight into the loader's state without applying it, so the loader sees a
  // transition in progress but none of its steps run. The returned pointer shows what a redirect
  // did to target_scene.
  std::shared_ptr<IdleHandler> InstallHandler(const std::string& target) {
    auto h = std::make_shared<IdleHandler>(target);
    scenes_detail::State().transition_handler = h;
    return h;
  }
  // Keeps the registry's own order, so one comparison checks both which offers are present and how
  // they are sorted.
  static std::vector<int> Priorities() {
    std::vector<int> p;
    for (const auto& o : SceneLoaderBase::Offers())
      p.push_back(o->priority());
    return p;
  }

  std::vector<std::string> asked;
};

// Of six factories one makes an empty offer and one throws, which leaves four. They are sorted by
// ascending priority, and a40 stays ahead of c40 because it was registered first.
TEST_F(SceneOffersTest, DiscoveryMakesOneOfEachKindSkipsEmptyAndFailingAndSortsStably) {
  auto make = [](const char* name, int prio, bool empty = false) {
    // Captures by value, since the factory runs long after make has returned.
    return [=]() -> std::shared_ptr<ISceneOffer> {
      auto o = std::make_shared<ScriptedOffer>(name, prio, nullptr);
      o->empty = empty;
      // The interface has no name to ask for, so the offer scene doubles as a label for the order
      // check below.
      o->offer_scene = name;
      return o;
    };
  };
  SceneLoaderBase::RegisterOfferType(make("a40", 40));
  SceneLoaderBase::RegisterOfferType(make("b80", 80));
  SceneLoaderBase::RegisterOfferType(make("empty", 90, true));
  SceneLoaderBase::RegisterOfferType(
      []() -> std::shared_ptr<ISceneOffer> { throw std::runtime_error("no"); });
  SceneLoaderBase::RegisterOfferType(make("c40", 40));
  SceneLoaderBase::RegisterOfferType(make("d-300", -300));

  const auto& offers = SceneLoaderBase::Offers();  // discovers on first need
  std::vector<std::string> order;
  for (const auto& o : offers)
    order.push_back(o->OfferScene());
  EXPECT_EQ(order, (std::vector<std::string>{"d-300", "a40", "c40", "b80"}));
  // A throwing factory costs one logged exception and its own offer; the factories registered
  // after it still run.
  EXPECT_EQ(LogLines(LogLevel::Exception, "create offer"), 1);
  EXPECT_EQ(LogLines(LogLevel::Info, "Initialize Scene Offers count: 4"), 1);

  // Instances are never recreated.
  const auto first = offers.front();
  SceneLoaderBase::InitializeSceneOffers();
  EXPECT_EQ(SceneLoaderBase::Offers().front(), first);
  EXPECT_EQ(SceneLoaderBase::Offers().size(), 4u);
}

TEST_F(SceneOffersTest, AddRemoveAndFind) {
  auto a = Scripted("a", 5);
  SceneLoaderBase::AddOffer(a);  // already there
  auto empty = std::make_shared<ScriptedOffer>("e", 1, nullptr);
  empty->empty = true;
  // An empty offer is turned away: priority 1 is missing from the list below and no line is logged
  // for it.
  SceneLoaderBase::AddOffer(empty);
  auto b = Scripted("b", -1);
  auto sleepless = std::make_shared<Sleepless>();
  sleepless->scenes = {"Level"};
  SceneLoaderBase::AddOffer(sleepless);
  EXPECT_EQ(Priorities(), (std::vector<int>{-1, 5, 80}));
  // Only a and b count: neither the repeated a nor the empty offer logs an addition.
  EXPECT_EQ(LogLines(LogLevel::Info, "Add Scene Offer: ScriptedOffer:"), 2);
  EXPECT_EQ(LogLines(LogLevel::Info, "Add Scene Offer: Sleepless:"), 1);

  // Both a and b match the type; b, at -1, stands before a, at 5, in the sorted registry and is
  // the one returned.
  EXPECT_EQ(SceneLoaderBase::FindOffer<ScriptedOffer>(), b);
  EXPECT_EQ(SceneLoaderBase::FindOffer<Sleepless>(), sleepless);
  EXPECT_EQ(SceneLoaderBase::FindOffer<LevelOffer>(), nullptr);

  SceneLoaderBase::RemoveOffer(b.get());
  SceneLoaderBase::RemoveOffer(b.get());  // gone already
  SceneLoaderBase::RemoveOffer(nullptr);
  EXPECT_EQ(LogLines(LogLevel::Info, "Remove Scene Offer: ScriptedOffer:"), 1);
  Scripted("c", 7);
  // Removes every offer of the type, here a and c. With b's earlier removal that makes three log
  // lines, and only the sleepless offer at 80 is left.
  SceneLoaderBase::RemoveOffers<ScriptedOffer>();
  EXPECT_EQ(Priorities(), (std::vector<int>{80}));
  EXPECT_EQ(LogLines(LogLevel::Info, "Remove Scene Offer: ScriptedOffer:"), 3);
}

// The registry is sorted upwards but the check walks it downwards, from 80 to -300, and stops at
// the first reply other than Skipped. That reply becomes the result of the whole check.
TEST_F(SceneOffersTest, CheckAsksFromHighestPriorityAndFirstActingOfferEndsIt) {
  struct Case {
    int acting;  // the priority of the offer that acts; 0 for none
    OfferReply reply;
    std::vector<std::string> asked;
  };
  const std::vector<Case> cases = {
      {0, OfferReply::Skipped, {"p80", "p50", "p40", "p-300"}},
      {50, OfferReply::ShowWithAds, {"p80", "p50"}},
      {40, OfferReply::ShownNoAds, {"p80", "p50", "p40"}},
      {-300, OfferReply::ShowWithAds, {"p80", "p50", "p40", "p-300"}},
  };
  // Registered out of order, so the sequence in `asked` can only come from the sorting.
  const std::vector<std::pair<const char*, int>> kinds = {
      {"p40", 40}, {"p-300", -300}, {"p80", 80}, {"p50", 50}};
  std::vector<std::shared_ptr<ScriptedOffer>> offers;
  for (const auto& [name, prio] : kinds)
    offers.push_back(Scripted(name, prio));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acting);
    // At most one offer acts in each case. No offer has priority 0, so the first case leaves them
    // all skipping.
    for (auto& o : offers)
      o->reply = o->priority() == c.acting ? c.reply : OfferReply::Skipped;
    asked.clear();
    EXPECT_EQ(SceneLoaderBase::CheckAllOffers("StartMenu", "Level"), c.reply);
    EXPECT_EQ(asked, c.asked);
  }
  // Only the first case gets through the whole list without an acting offer.
  EXPECT_EQ(LogLines(LogLevel::Info, "All Offers are checked and skipped"), 1);
  // Two of the cases, 50 and -300, reply ShowWithAds; the one at 40 replies ShownNoAds and is not
  // counted here.
  EXPECT_EQ(LogLines(LogLevel::Info, "Scene Offer Shown with Ads: ScriptedOffer:"), 2);
}

TEST_F(SceneOffersTest, InvalidOfferIsRemovedAndNeverAskedAgain) {
  auto high = Scripted("high", 10);
  auto low = Scripted("low", 1);
  high->valid = false;
  EXPECT_EQ(SceneLoaderBase::CheckAllOffers("StartMenu", "Level"), OfferReply::Skipped);
  // Validity is tested before the question, so the invalid offer never reaches TryShow although it
  // has the higher priority.
  EXPECT_EQ(asked, (std::vector<std::string>{"low"}));
  EXPECT_EQ(LogLines(LogLevel::Info, "Check Scene Offers removed invalid: ScriptedOffer:"), 1);

  high->valid = true;  // too late: it left the registry
  asked.clear();
  SceneLoaderBase::CheckAllOffers("Level", "Map");
  EXPECT_EQ(asked, (std::vector<std::string>{"low"}));
  EXPECT_EQ(SceneLoaderBase::Offers().size(), 1u);
}

TEST_F(SceneOffersTest, ThrowingOfferIsLoggedAndTheWalkGoesOn) {
  // Scripted registers the offer before the flag is set; that is enough, because the flag is read
  // only when TryShow runs.
  Scripted("broken", 10)->throws = true;
  Scripted("next", 5)->reply = OfferReply::ShowWithAds;
  EXPECT_EQ(SceneLoaderBase::CheckAllOffers("StartMenu", "Level"), OfferReply::ShowWithAds);
  EXPECT_EQ(asked, (std::vector<std::string>{"broken", "next"}));
  EXPECT_EQ(LogLines(LogLevel::Exception, "offer"), 1);
  // The first word is the fixed part of the exception text and the second is the offer's name, so
  // this proves that the original message reaches the log.
  EXPECT_EQ(LogLines(LogLevel::Exception, "broken broken"), 1);
}

TEST_F(SceneOffersTest, OfferRemovedByAnotherDuringTheCheckIsNotAsked) {
  // The test's own pointer keeps the victim alive after its removal, so a walk that asked it
  // anyway would show up in `asked`.
  auto victim = Scripted("victim", 1);
  // At priority 9 it is asked before the victim at 1, so the registry changes in the middle of the
  // walk. The walk has to notice removals made by the offers it calls.
  Scripted("remover", 9)->on_show = [&](const std::string&, const std::string&) {
    SceneLoaderBase::RemoveOffer(victim.get());
  };
  SceneLoaderBase::CheckAllOffers("StartMenu", "Level");
  EXPECT_EQ(asked, (std::vector<std::string>{"remover"}));
}

TEST_F(SceneOffersTest, SuspendedAndPreviousSceneBookkeeping) {
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "None");
  // With no offers at all the previous scene still follows the checks.
  EXPECT_EQ(SceneLoaderBase::CheckAllOffers("StartMenu", "Level"), OfferReply::Skipped);
  // The scene a check starts from becomes the previous scene, whatever the offers reply.
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "StartMenu");
  EXPECT_EQ(LogLines(LogLevel::Info, "Check Scene Offers skipped, offers not found"), 1);

  auto redirect = Scripted("redirect", 5);
  redirect->offer_scene = "Offer";
  redirect->reply = OfferReply::ShownNoAds;
  // SetTargetScene works only during a transition, so the redirect needs a handler to rewrite.
  auto handler = InstallHandler("Level");
  // The check must keep the target it started with although the redirect rewrites it.
  redirect->on_show = [](const std::string&, const std::string&) {
    SceneLoaderBase::SetTargetScene("Offer");
  };
  // The second argument is the handler's own target_scene, which on_show changes to Offer during
  // the call. Suspending Offer instead of Level would send the player back to the offer scene
  // afterwards.
  EXPECT_EQ(SceneLoaderBase::CheckAllOffers("Map", handler->target_scene), OfferReply::ShownNoAds);
  EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "Level");
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Map");
  EXPECT_EQ(LogLines(LogLevel::Info, "Scene Offer redirect to Offer: ScriptedOffer:Offer"), 1);

  // Leaving the offer scene: not recorded as previous; any other check clears the suspension.
  redirect->reply = OfferReply::Skipped;
  // Offer is the scene of a registered offer, so leaving it keeps Map as the previous scene.
  EXPECT_EQ(SceneLoaderBase::CheckAllOffers("Offer", "Level"), OfferReply::Skipped);
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Map");
  EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "");
  // The same rule applies when the name is set directly: an offer scene is refused and false is
  // returned, while an ordinary scene is accepted.
  EXPECT_FALSE(SceneLoaderBase::TrySetPreviousSceneName("Offer"));
  EXPECT_TRUE(SceneLoaderBase::TrySetPreviousSceneName("Level"));
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Level");
}

// Each row starts from the conditions under which a redirect works and varies what decides the
// outcome. The handler's target must change exactly when the reply is ShownNoAds.
TEST_F(SceneOffersTest, OfferSceneBaseRules) {
  struct Case {
    const char* name;
    std::string current, target;
    bool same_scene_allowed, reachable, transition;
    OfferReply reply;
  };
  const std::vector<Case> cases = {
      {"redirects", "StartMenu", "Level", false, true, true, OfferReply::ShownNoAds},
      {"same scene", "Level", "Level", false, true, true, OfferReply::Skipped},
      {"same scene allowed", "Level", "Level", true, true, true, OfferReply::ShownNoAds},
      {"not from this scene", "Map", "Level", false, true, true, OfferReply::Skipped},
      {"no internet", "StartMenu", "Level", false, false, true, OfferReply::Skipped},
      {"leaving the offer scene", "Offer", "Level", true, true, true, OfferReply::Skipped},
      {"no transition to redirect", "StartMenu", "Level", false, true, false, OfferReply::Skipped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new offer for each row, so that nothing remembered from an earlier show affects the next
    // one.
    LevelOffer offer;
    offer.allowOnSameScene = c.same_scene_allowed;
    SetReachable(c.reachable);
    std::shared_ptr<IdleHandler> handler;
    // The loader's state still holds the handler of the row before, so a row without a transition
    // has to clear it explicitly.
    if (c.transition)
      handler = InstallHandler(c.target);
    else
      scenes_detail::State().transition_handler.reset();
    EXPECT_EQ(offer.TryShow(c.current, c.target), c.reply);
    if (handler) {
      EXPECT_EQ(handler->target_scene, c.reply == OfferReply::ShownNoAds ? "Offer" : c.target);
    }
  }
  // Only the last row gets as far as setting a target with no transition running; the other
  // skipped rows are turned down before that step.
  EXPECT_EQ(LogLines(LogLevel::Error, "You can set the target scene only when switching"), 1);
}

// When the target already is the offer scene there is nothing to postpone, so the offer refuses,
// reports an error and leaves the target alone.
TEST_F(SceneOffersTest, TransitionAimedAtTheOfferSceneIsRefusedWithAnError) {
  LevelOffer offer;
  auto handler = InstallHandler("Offer");
  EXPECT_EQ(offer.TryShow("StartMenu", "Offer"), OfferReply::Skipped);
  EXPECT_EQ(handler->target_scene, "Offer");
  EXPECT_EQ(LogLines(LogLevel::Error,
                     "You can't call transition to Offer! You must configure offer handler in "
                     "CustomSettings scripts."),
            1);
}

TEST_F(SceneOffersTest, OfferSceneEmptinessAndInterval) {
  LevelOffer offer;
  EXPECT_FALSE(offer.IsEmpty());
  // No such scene exists among the fixture's scenes, and an offer whose scene cannot be loaded
  // counts as empty.
  offer.scene = "NoSuchScene";
  EXPECT_TRUE(offer.IsEmpty());
  offer.scene = "None";
  EXPECT_TRUE(offer.IsEmpty());
  offer.scene = "Offer";
  // With no scene to be shown from, the offer can never act and so counts as empty too.
  offer.scenes.clear();
  EXPECT_TRUE(offer.IsEmpty());
  offer.scenes = {"StartMenu"};

  // The interval counts from the completion, in game time.
  auto handler = InstallHandler("Level");
  ASSERT_EQ(offer.TryShow("StartMenu", "Level"), OfferReply::ShownNoAds);
  // Time spent in the offer scene. The second try comes 74 seconds after the show but only 64
  // after the completion and is still skipped; the third, 65.5 seconds after the completion,
  // succeeds. Counting from the show would have let the second one through.
  Seconds(10);
  offer.OnComplete();
  // With a transition running, the completion goes to its handler and does not start a new switch.
  EXPECT_EQ(handler->completed, (std::vector<ISceneOffer*>{&offer}));
  Seconds(64);
  // The first show rewrote the target to Offer; this restores it for the tries that follow.
  handler->target_scene = "Level";
  EXPECT_EQ(offer.TryShow("StartMenu", "Level"), OfferReply::Skipped);
  Seconds(1.5);
  EXPECT_EQ(offer.TryShow("StartMenu", "Level"), OfferReply::ShownNoAds);
}

TEST_F(SceneOffersTest, CompletingWithoutTransitionSwitchesToTheSuspendedScene) {
  ScriptedOffer offer("o", 1, nullptr);
  // Set by hand to the state a redirect leaves behind once its transition has ended.
  scenes_detail::State().suspended_scene = "Level";
  SceneOfferExtension::CompleteOffer(&offer);
  // With no handler to take the completion, the loader starts a new transition to the suspended
  // scene.
  ASSERT_NE(SceneLoaderBase::GetTransitionHandler(), nullptr);
  EXPECT_EQ(SceneLoaderBase::GetTransitionHandler()->target_scene, "Level");
  EXPECT_EQ(LogLines(LogLevel::Info, "Complete Offer and continue load: Level"), 1);
}

// With neither a handler nor a suspended scene, the completion still asks the loader to switch.
// The loader's own check for a missing target stops it, so an error is logged and no transition
// starts.
TEST_F(SceneOffersTest, CompletingWithNothingSuspendedIsRefusedByTheLoader) {
  ScriptedOffer offer("o", 1, nullptr);
  SceneOfferExtension::CompleteOffer(&offer);
  EXPECT_EQ(SceneLoaderBase::GetTransitionHandler(), nullptr);
  EXPECT_EQ(LogLines(LogLevel::Error, "Switch to Null scene is impossible!"), 1);
}

TEST_F(SceneOffersTest, SleeplessOfferSetsTheTimeoutOnTheWayIntoItsScenes) {
  const int system_setting = platform::Screen::sleepTimeout();
  auto offer = std::make_shared<Sleepless>();
  // Without scenes and without the never-sleep switch the offer has nothing to do, so AddOffer
  // turns it away and the check below leaves the system's timeout as it was.
  EXPECT_TRUE(offer->IsEmpty());
  SceneLoaderBase::AddOffer(offer);
  SceneLoaderBase::CheckAllOffers("StartMenu", "Level");
  EXPECT_TRUE(SceneLoaderBase::Offers().empty());
  EXPECT_EQ(platform::Screen::sleepTimeout(), system_setting);

  offer->scenes = {"Level"};
  // The same object is accepted now, because emptiness is judged again at each call.
  SceneLoaderBase::AddOffer(offer);
  struct Step {
    const char* current;
    const char* target;
    int timeout;
  };
  // The target decides: entering Level gives -1, even from Level itself, and going on to Map gives
  // 60. The reply stays Skipped, so this offer never keeps lower ones from being asked.
  for (const Step& s : {Step{"StartMenu", "Level", -1}, Step{"Level", "Level", -1},
                        Step{"Level", "Map", 60}, Step{"Map", "Level", -1}}) {
    SCOPED_TRACE(s.target);
    EXPECT_EQ(SceneLoaderBase::CheckAllOffers(s.current, s.target), OfferReply::Skipped);
    EXPECT_EQ(platform::Screen::sleepTimeout(), s.timeout);
  }

  // An emptied list makes it invalid: the timeout goes back to 60 seconds and it is dropped.
  offer->scenes.clear();
  SceneLoaderBase::CheckAllOffers("Map", "Level");
  EXPECT_EQ(platform::Screen::sleepTimeout(), 60);
  EXPECT_EQ(SceneLoaderBase::FindOffer<Sleepless>(), nullptr);

  Sleepless always;
  // In this mode IsEmpty itself sets the timeout to -1 and then reports true. The effect is
  // already in place, so the offer never needs to join the registry.
  always.never = true;
  EXPECT_TRUE(always.IsEmpty());
  EXPECT_EQ(platform::Screen::sleepTimeout(), -1);
}

TEST_F(SceneOffersTest, InterstitialOfferAsksTheAdsLayerOnlyFromAllowedScenes) {
  int requests = 0;
  bool ready = false;
  // Counts the requests and answers with `ready`, so the test can tell an offer that did not ask
  // from one that asked and got no ad.
  AdsManager::SetInterstitialProviderForTests([&] {
    ++requests;
    return ready;
  });
  Interstitial offer;
  EXPECT_FALSE(offer.IsEmpty());
  // None and Blocked are on the offer's list; InitScene is not, so the base class itself must
  // refuse it.
  for (const char* scene : {"InitScene", "None", "Blocked"})
    EXPECT_EQ(offer.TryShow(scene, "Level"), OfferReply::Skipped) << scene;
  EXPECT_EQ(requests, 0);

  // An allowed scene leads to one request. The provider has no ad, so the offer is skipped and
  // OnShow is not called.
  EXPECT_EQ(offer.TryShow("StartMenu", "Level"), OfferReply::Skipped);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(offer.shown_from, "");

  ready = true;
  // Once an ad is ready the reply changes and OnShow receives the scene being left, not the
  // target.
  EXPECT_EQ(offer.TryShow("StartMenu", "Level"), OfferReply::ShowWithAds);
  EXPECT_EQ(offer.shown_from, "StartMenu");
}

// A real scene change from StartMenu to Level that an offer sends through its scene first.
TEST_F(SceneOffersTest, MainTransitionVisitsTheOfferSceneAndThenGoesOn) {
  UseSettings(R"({"first_scene_name": "StartMenu", "transition_duration": 0.2})");
  Boot();
  // Waits for the start-up transition to end as well, because a switch requested during a running
  // one is refused.
  ASSERT_TRUE(
      RunUntil([&] { return ActiveScene() == "StartMenu" && !SceneLoaderBase::IsLoadingLevel(); }));
  auto offer = std::make_shared<LevelOffer>();
  SceneLoaderBase::AddOffer(offer);

  SceneLoaderBase::SwitchToScene("Level");
  ASSERT_TRUE(
      RunUntil([&] { return ActiveScene() == "Offer" && !SceneLoaderBase::IsLoadingLevel(); }));
  // The first transition is over by now, so only the suspended name still remembers where the
  // player was going.
  EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "Level");
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "StartMenu");

  // Done with the offer scene: on to the postponed target; the offer skips its own scene and
  // the offer scene is not recorded as the previous one.
  offer->OnComplete();
  ASSERT_TRUE(
      RunUntil([&] { return ActiveScene() == "Level" && !SceneLoaderBase::IsLoadingLevel(); }));
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "StartMenu");
  EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "");
  // Two checks ran, one for each transition, but only the first was redirected.
  EXPECT_EQ(LogLines(LogLevel::Info, "Scene Offer redirect to Offer: LevelOffer:Offer"), 1);
}

TEST_F(SceneOffersTest, SimulatedTransitionVisitsTheOfferSceneBesideTheCurrentOne) {
  UseSettings(R"({"first_scene_name": "Level", "transition_duration": 0.2})");
  Boot();
  ASSERT_TRUE(
      RunUntil([&] { return ActiveScene() == "Level" && !SceneLoaderBase::IsLoadingLevel(); }));
  std::vector<std::string> screens;
  platform::Events().Subscribe<AnalyticsEvent>([&](const AnalyticsEvent& e) {
    // An event may come without fields or without a message, so both are checked before the text
    // is read.
    const AnalyticsValue* message = e.fields ? e.fields->Find("message") : nullptr;
    screens.push_back(e.name + " " + (message ? AnalyticsValueText(*message) : ""));
  });
  auto offer = std::make_shared<LevelOffer>();
  SceneLoaderBase::AddOffer(offer);
  int changed = 0;
  // Counts the runs of the action, which must wait until the player is done with the offer scene.
  SceneLoaderBase::SimulateTransition("Level", [&] { ++changed; });

  // Does not wait for the loader to become free, unlike the main transition: a simulated one keeps
  // running for as long as the offer scene is open.
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Offer"; }));
  // Gives the action a full second in which it could run too early.
  Seconds(1);
  auto loaded = [](const char* name) {
    return platform::SceneManager::GetSceneByName(name).isLoaded();
  };
  EXPECT_TRUE(loaded("Level")) << "the offer scene comes beside the current one";
  EXPECT_TRUE(SceneLoaderBase::GetTransitionHandler()) << "still running while the player is in it";
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(screens, std::vector<std::string>{"LogScreen Offer"});

  // Done: the screen covers again, the offer scene goes, and the transition reports its name.
  offer->OnComplete();
  // The running handler takes the completion, so no second transition is started as in the main
  // case.
  EXPECT_EQ(LogLines(LogLevel::Info, "Complete offer"), 1);
  ASSERT_TRUE(RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
  EXPECT_FALSE(loaded("Offer"));
  EXPECT_EQ(ActiveScene(), "Level");
  EXPECT_EQ(changed, 1);
  // The comparison is exact: an extra screen report, a missing one or one out of order fails the
  // test.
  EXPECT_EQ(screens,
            (std::vector<std::string>{"LogScreen Offer", "LogScreen Level", "LogScreen Level"}));
}

}  // namespace
}  // namespace framework
