/*
 * Drives the scene loader's resource phase and the loadables it works through. A loadable reaches
 * the loader's static list directly, through one of its load methods, or as an offer that
 * registers it when a transition heads for one of its scenes. The phase then takes the listed
 * entries one after another, reports smoothed progress, shows byte counts in the service message
 * and leaves the list empty. Most sequences here are coroutines steered by local flags, so a test
 * can hold a load open, look at the state and then let it finish.
 */
#include "framework/scenes/loadable.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scenes_fixture.h"
#include "framework/scenes/service_message.h"
#include "framework/scenes/transition_handler.h"
#include "platform/core/prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace framework {
namespace {

using platform::Routine;
using platform::RoutineHandle;

// A loadable whose steps and progress the test writes.
class TestLoadable : public LoadableObject {
 public:
  using Body = std::function<Routine(TestLoadable&)>;
  TestLoadable(std::string id, Body body) : LoadableObject(std::move(id)), body(std::move(body)) {}
  float progress() const override { return p; }
  // Without a body this hands back an empty Routine, which suits tests that only look at
  // registration or state.
  Routine GetInstruction() override { return body ? body(*this) : Routine(); }

  Body body;
  float p = 0;
};

std::shared_ptr<TestLoadable> Make(std::string id, TestLoadable::Body body = nullptr) {
  return std::make_shared<TestLoadable>(std::move(id), std::move(body));
}

// Yielding this from another routine holds that routine for n frames.
Routine WaitFrames(int n) {
  for (int i = 0; i < n; ++i)
    co_yield platform::NextFrame{};
}

// The constructor hands over the settings and SetUp boots the scene, in that order, so the boot
// already sees them. A derived fixture can still change start_scene in its own constructor, since
// SetUp runs after construction.
class LoadablesTest : public ScenesTest {
 protected:
  LoadablesTest() {
    UseSettings(R"({"first_scene_name": "StartMenu", "transition_duration": 0.1})");
  }
  void SetUp() override {
    Boot(start_scene);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == start_scene; }));
    // The tests count the loader's informational lines, and Log drops those while the channel is
    // off.
    KRYDebugExtensions::SetEnabled(KRYDebug::SceneLoader, true);
  }

  // Runs the resources phase on its own, without a transition, to its end.
  bool RunPhase(int max_frames = 600) {
    // Keeping the handle lets the caller tell a finished phase from one that used up max_frames,
    // which gives false.
    RoutineHandle phase = CoroutineHandler::Start(SceneLoaderBase::LoadResourcesAction());
    return RunUntil([&] { return !phase.IsRunning(); }, max_frames);
  }
  bool SwitchAndWait(const std::string& scene) {
    // A refused switch fails at once instead of passing as a transition that is already over.
    if (!SceneLoaderBase::SwitchToScene(scene)) return false;
    return RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); });
  }
  static bool Listed(const std::shared_ptr<ILoadable>& l) {
    // Compares pointers, not identifiers, so two loadables that share a name are told apart.
    for (const auto& x : SceneLoaderBase::Loadables())
      if (x == l) return true;
    return false;
  }
  static bool IsOffer(const ISceneOffer* o) {
    for (const auto& x : SceneLoaderBase::Offers())
      if (x.get() == o) return true;
    return false;
  }

  // Read by SetUp; the start-scene fixture below replaces it.
  std::string start_scene = "Level";
};

TEST(BytesToString, ScalesToTheLargestUnitAndDropsTrailingZeros) {
  // The total picks the unit and both numbers are divided by it: 768 of 1536 becomes 0.75/1.5 Kb,
  // and 1000 of 3072 gives 0.9766, rounded to 0.98. A total of 1023 is still below 1 Kb and stays
  // in bytes.
  constexpr int64_t K = 1024, M = K * K, G = M * K;
  const struct {
    int64_t current, total;
    const char* text;
  } cases[] = {
      {0, 0, "0/0 b"},
      {512, 1000, "512/1000 b"},
      {1023, 1023, "1023/1023 b"},
      {768, 1536, "0.75/1.5 Kb"},
      {1000, 3 * K, "0.98/3 Kb"},  // rounded to 2 decimals
      {K, K, "1/1 Kb"},
      {512 * K, 2 * M, "0.5/2 Mb"},
      {G + G / 2, 3 * G, "1.5/3 Gb"},
      {2 * G * K, 2 * G * K, "2/2 b"},  // beyond Gb there is no unit name
  };
  for (const auto& c : cases)
    EXPECT_EQ(LoadableObject::BytesToString(c.current, c.total), c.text)
        << c.current << " of " << c.total;
}

TEST(LoadableObjectUrl, OnlyWellFormedHttpsAddresses) {
  // Scheme case, user info, a port and an IPv6 literal are accepted. Refused are other schemes, a
  // missing host, spaces, a bad percent escape, a port above 65535 and an empty label between two
  // dots.
  const struct {
    const char* id;
    bool valid;
  } cases[] = {
      {"https://texts.example.com/lang/en.json", true},
      {"HTTPS://Example.com", true},
      {"https://user@host.example:8443/a?b=c&d=%20#top", true},
      {"https://[2001:db8::1]/x", true},
      {"http://example.com/a", false},
      {"ftp://example.com", false},
      {"example.com/a", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/%zz", false},
      {"https://example.com:99999/", false},
      {"https://example..com", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Make(c.id)->IsValidURL(), c.valid) << c.id;
}

TEST_F(LoadablesTest, ProgressBytesFollowContentLength) {
  auto l = Make("texts");
  // Before a length is known the result is an empty string, not nullopt.
  EXPECT_EQ(l->GetProgressBytesString(), std::string());
  l->content_length = 1536;
  l->p = 0.5f;
  // Half of 1536 is 768 bytes, which is 0.75 Kb.
  EXPECT_EQ(l->GetProgressBytesString(), std::string("0.75/1.5 Kb"));
}

TEST_F(LoadablesTest, RegistryListsWhatWaitsAndDisposesOnRemoval) {
  auto a = Make("a"), a2 = Make("a"), b = Make("b"), done = Make("done");
  // Disposed before it is offered to the list, since AddLoadable refuses what is already done.
  done->Dispose();
  SceneLoaderBase::AddLoadable(nullptr);
  SceneLoaderBase::AddLoadable(done);
  SceneLoaderBase::AddLoadable(a);
  SceneLoaderBase::AddLoadable(b);
  SceneLoaderBase::AddLoadable(a);  // no duplicate test
  SceneLoaderBase::AddLoadable(a2);
  // Null and the done entry are turned away; a, b, a again and a2 make four.
  EXPECT_EQ(SceneLoaderBase::Loadables().size(), 4u);
  // The search goes by type and returns the first match in list order.
  EXPECT_EQ(SceneLoaderBase::FindLoadable<TestLoadable>(), a);
  EXPECT_EQ(SceneLoaderBase::FindLoadable<LoadableEnumerator>(), nullptr);

  SceneLoaderBase::RemoveLoadable(std::string());
  SceneLoaderBase::RemoveLoadable(done);  // done: ignored
  EXPECT_EQ(SceneLoaderBase::Loadables().size(), 4u);
  // Three entries carry the identifier "a", two of them the same object, so four entries shrink to
  // one.
  SceneLoaderBase::RemoveLoadable(a2);  // by identifier: every "a" goes, disposed
  EXPECT_EQ(SceneLoaderBase::Loadables().size(), 1u);
  EXPECT_TRUE(a->isDone());
  EXPECT_TRUE(a2->isDone());
  EXPECT_FALSE(b->isDone());

  EXPECT_TRUE(SceneLoaderBase::IsResourcesAreWaiting());
  b->Dispose();
  // The query has a side effect: once it finds nothing waiting, it also clears the done entries
  // from the list.
  EXPECT_FALSE(SceneLoaderBase::IsResourcesAreWaiting());
  EXPECT_TRUE(SceneLoaderBase::Loadables().empty()) << "nothing waiting empties the list";
  // With an empty list no routine is created; the caller gets an invalid one and an info line is
  // logged.
  EXPECT_FALSE(SceneLoaderBase::LoadResourcesAction().valid());
  EXPECT_EQ(LogLines(platform::LogLevel::Info, "Not found waiting respurces for target scene"), 1);
}

// A loadable that is not a LoadableObject, whose disposal throws.
class BadDispose : public ILoadable {
 public:
  std::string identifier() const override { return "bad"; }
  bool isDone() const override { return false; }
  float progress() const override { return 0; }
  std::optional<std::string> GetProgressBytesString() override { return std::nullopt; }
  Routine GetEnumerator() override { return {}; }
  void Dispose() override { throw std::runtime_error("cannot dispose"); }
};

TEST_F(LoadablesTest, ThrowingDisposeIsLoggedAndTheEntryRemovedAnyway) {
  SceneLoaderBase::AddLoadable(std::make_shared<BadDispose>());
  // The string overload removes by identifier. The exception from Dispose must stay inside the
  // loader, which logs it and still drops the entry.
  SceneLoaderBase::RemoveLoadable("bad");
  EXPECT_TRUE(SceneLoaderBase::Loadables().empty());
  EXPECT_EQ(LogLines(platform::LogLevel::Exception, "Loadable"), 1);
}

// A plain ILoadable whose sequence yields a nested step that throws, then goes on.
class NestedThrower : public ILoadable, public std::enable_shared_from_this<NestedThrower> {
 public:
  explicit NestedThrower(std::vector<std::string>& trail) : trail(trail) {}
  std::string identifier() const override { return "nested"; }
  bool isDone() const override { return done; }
  float progress() const override { return 0.5f; }
  std::optional<std::string> GetProgressBytesString() override { return std::nullopt; }
  // Passing a shared_ptr into the coroutine keeps the object alive while its steps run, even if
  // the list lets go of it. It also means the object must be owned by a shared_ptr, as make_shared
  // does below.
  Routine GetEnumerator() override { return Steps(shared_from_this()); }
  void Dispose() override { done = true; }

  static Routine Fails(std::vector<std::string>& trail) {
    trail.push_back("nested:inner");
    co_yield platform::NextFrame{};
    // Thrown after a yield, so the failure comes up while the step is being resumed in a later
    // frame.
    throw std::runtime_error("inner step broke");
  }
  static Routine Steps(std::shared_ptr<NestedThrower> self) {
    self->trail.push_back("nested:start");
    co_yield Fails(self->trail);
    self->trail.push_back("nested:after");  // the outer sequence goes on
    co_yield platform::NextFrame{};
    // A plain ILoadable has to mark itself done; in LoadableObject the default loader does that.
    self->done = true;
  }

  // Refers to the test's own vector, which must outlive the routine.
  std::vector<std::string>& trail;
  bool done = false;
};

TEST_F(LoadablesTest, PhaseHandlesLoadablesInOrderAndIsolatesFailures) {
  std::vector<std::string> trail;
  // The coroutine reaches its captures through the closure, which the loadable stores in body, so
  // the loadable has to live until the phase is over.
  auto first = Make("first", [&](TestLoadable&) -> Routine {
    trail.push_back("first:1");
    co_yield platform::NextFrame{};
    trail.push_back("first:2");
    throw std::runtime_error("second step broke");
  });
  auto nested = std::make_shared<NestedThrower>(trail);
  auto last = Make("last", [&](TestLoadable&) -> Routine {
    trail.push_back("last");
    co_yield WaitFrames(2);
  });
  SceneLoaderBase::AddLoadable(first);
  SceneLoaderBase::AddLoadable(nested);
  SceneLoaderBase::AddLoadable(last);

  ASSERT_TRUE(RunPhase());
  // No entry starts before the previous one has finished or failed, and a failure in one does not
  // keep the next from running.
  EXPECT_EQ(trail, (std::vector<std::string>{"first:1", "first:2", "nested:start", "nested:inner",
                                             "nested:after", "last"}));
  EXPECT_TRUE(first->isDone()) << "the default loader marks it done after the failed step";
  EXPECT_TRUE(nested->isDone());
  EXPECT_TRUE(last->isDone());
  EXPECT_EQ(first->loadMode, LoadableObject::modeLoadForNextScene);
  // One exception comes from the second step of "first" and one from the inner step of "nested".
  EXPECT_EQ(LogLines(platform::LogLevel::Exception, "Loadable"), 2);
  EXPECT_EQ(LogLines(platform::LogLevel::Info, "Load resources for scene count: 3"), 1);
  for (const char* id : {"first", "nested", "last"})
    EXPECT_EQ(LogLines(platform::LogLevel::Info, std::string("Load resources for scene: ") + id),
              1);
  EXPECT_EQ(LogLines(platform::LogLevel::Info, "Load resources for scene done!"), 1);
  EXPECT_TRUE(SceneLoaderBase::Loadables().empty());
}

TEST_F(LoadablesTest, ProgressIsSmoothedAndStartsAfterTheDoneShare) {
  auto skipped = Make("skipped");
  // Holds the second load open, so the phase cannot end while progress is being sampled.
  bool finish = false;
  auto second = Make("second", [&](TestLoadable&) -> Routine {
    while (!finish)
      co_yield platform::NextFrame{};
  });
  SceneLoaderBase::AddLoadable(skipped);
  SceneLoaderBase::AddLoadable(second);
  // Disposed only after both are registered, because a done loadable would not be added. It then
  // counts as one finished entry of two, a share of 0.5.
  skipped->Dispose();

  std::vector<float> seen;
  // Kept in a named variable because unsubscribing takes the same listener again.
  SceneLoaderBase::ProgressListener record = [&](float p) { seen.push_back(p); };
  SceneLoaderBase::SubscribeOnLoadProgressChange(record);
  RoutineHandle phase = CoroutineHandler::Start(SceneLoaderBase::LoadResourcesAction());
  // Rising to 0.5 by at most 1/60 a frame takes about 30 frames, so 60 leave room to settle.
  Frames(60);
  ASSERT_FALSE(seen.empty());
  // Toward 0.5 + 0 / 2, by at most one frame time per report.
  const float step = 1.f / 60 + 1e-4f;
  EXPECT_LE(seen.front(), step);
  for (size_t i = 1; i < seen.size(); ++i)
    EXPECT_LE(seen[i] - seen[i - 1], step);
  EXPECT_FLOAT_EQ(seen.back(), 0.5f);

  // The target is now 0.5 + 1 / 2 = 1. The missing half needs about 30 more frames, and 40 are
  // given.
  second->p = 1;
  Frames(40);
  EXPECT_FLOAT_EQ(seen.back(), 1.f);
  finish = true;
  EXPECT_TRUE(RunUntil([&] { return !phase.IsRunning(); }));
  // The listener writes into the local vector, so it must be detached before the test returns.
  SceneLoaderBase::UnsubscribeOnLoadProgressChange(record);
}

TEST_F(LoadablesTest, DownloadMessageShowsByteCountsWhileTheyExist) {
  bool gone = false, finish = false;
  // The body goes through three stages: 768 of 1536 bytes known, no length at all, then 1 of 2 Mb.
  // The flags decide when it leaves the last two.
  auto texts = Make("texts", [&](TestLoadable& self) -> Routine {
    self.content_length = 1536;
    self.p = 0.5f;
    co_yield WaitFrames(3);
    self.content_length = 0;
    while (!gone)
      co_yield platform::NextFrame{};
    self.content_length = 2 * 1024 * 1024;
    while (!finish)
      co_yield platform::NextFrame{};
  });
  SceneLoaderBase::AddLoadable(texts);
  RoutineHandle phase = CoroutineHandler::Start(SceneLoaderBase::LoadResourcesAction());
  // The instance may not exist before the first message, hence the null test ahead of the active
  // flag.
  const auto shown = [] {
    ServiceMessage* m = ServiceMessage::Instance();
    return m && m->gameObject()->activeSelf();
  };
  // Two frames fall inside the three-frame wait, while the first byte count is still valid.
  Frames(2);
  ASSERT_TRUE(shown());
  ServiceMessage* m = ServiceMessage::Instance();
  EXPECT_EQ(m->message->text, "0.75/1.5 Kb Please wait, the update is downloading.");
  auto* box = m->gameObject()->GetComponent<platform::RectTransform>();
  EXPECT_EQ(box->pivot(), (platform::Vec2{0.5f, 0.f})) << "lower centre";
  EXPECT_EQ(m->message->alignment, platform::TextAnchor::UpperRight);

  Frames(3);
  EXPECT_FALSE(shown()) << "no byte counts, no message";
  gone = true;
  Frames(3);
  ASSERT_TRUE(shown());
  // Uses the pointer taken earlier, so it relies on the message being hidden in between and not
  // destroyed.
  EXPECT_EQ(m->message->text, "1/2 Mb Please wait, the update is downloading.");
  finish = true;
  ASSERT_TRUE(RunUntil([&] { return !phase.IsRunning(); }));
  EXPECT_FALSE(shown()) << "the message lives only as long as the phase";
}

TEST_F(LoadablesTest, DownloadMessageSpeaksRussianToARussianPlayer) {
  // Set before the phase starts, so that the message is built in the chosen language.
  platform::PlayerPrefs::SetInt("CurrentLanguage", static_cast<int>(Language::Russian));
  bool finish = false;
  auto texts = Make("texts", [&](TestLoadable& self) -> Routine {
    self.content_length = 1024;
    while (!finish)
      co_yield platform::NextFrame{};
  });
  SceneLoaderBase::AddLoadable(texts);
  RoutineHandle phase = CoroutineHandler::Start(SceneLoaderBase::LoadResourcesAction());
  Frames(2);
  ASSERT_NE(ServiceMessage::Instance(), nullptr);
  EXPECT_EQ(ServiceMessage::Instance()->message->text,
            "0/1 Kb Пожалуйста, подождите, скачивается обновление.");
  finish = true;
  EXPECT_TRUE(RunUntil([&] { return !phase.IsRunning(); }));
}

TEST_F(LoadablesTest, StoppedPhaseTakesItsMessageAlong) {
  auto texts = Make("texts", [](TestLoadable& self) -> Routine {
    self.content_length = 1024;
    while (true)
      co_yield platform::NextFrame{};
  });
  SceneLoaderBase::AddLoadable(texts);
  RoutineHandle phase = CoroutineHandler::Start(SceneLoaderBase::LoadResourcesAction());
  Frames(2);
  ASSERT_TRUE(ServiceMessage::Instance()->gameObject()->activeSelf());
  // The body never ends by itself, so the message can only vanish if stopping the routine cleans
  // up after it.
  CoroutineHandler::Stop(phase);
  Frames(1);
  EXPECT_FALSE(ServiceMessage::Instance()->gameObject()->activeSelf());
}

TEST_F(LoadablesTest, LoadingAgainWhenDoneIsRefused) {
  auto l = Make("l");
  l->Dispose();
  // After Dispose the three ways to load must leave the list empty and loadPrepared false.
  l->LoadForNextScene();
  l->LoadOnZeroScene();
  l->LoadAsync();
  EXPECT_TRUE(SceneLoaderBase::Loadables().empty());
  EXPECT_FALSE(l->loadPrepared);
  EXPECT_EQ(LogLines(platform::LogLevel::Error,
                     "LoadableObject already loaded, but you try call LoadForNextScene()."),
            1);
  EXPECT_EQ(LogLines(platform::LogLevel::Error,
                     "LoadableObject already loaded, but you try call LoadOnZeroScene()."),
            1);
}

TEST_F(LoadablesTest, LoadAsyncRunsOnItsOwnAndTheNextPhaseWaitsForIt) {
  bool finish = false;
  int runs = 0;
  auto l = Make("async", [&](TestLoadable&) -> Routine {
    ++runs;
    while (!finish)
      co_yield platform::NextFrame{};
  });
  // Outside the start scene this call behaves like LoadAsync, as the mode below shows. The
  // loadable is also listed, which is how the phase finds it.
  l->LoadOnZeroScene();  // not the start scene: starts at once
  EXPECT_TRUE(l->loadPrepared);
  EXPECT_EQ(l->loadMode, LoadableObject::modeLoadAsync);
  EXPECT_TRUE(Listed(l));

  RoutineHandle phase = CoroutineHandler::Start(SceneLoaderBase::LoadResourcesAction());
  Frames(10);
  // The body loops until finish is set, so a phase that ended within ten frames would have skipped
  // the wait.
  EXPECT_TRUE(phase.IsRunning()) << "waits for the running load";
  finish = true;
  EXPECT_TRUE(RunUntil([&] { return !phase.IsRunning(); }));
  EXPECT_TRUE(l->isDone());
  EXPECT_EQ(runs, 1) << "the phase does not start the sequence a second time";
}

TEST_F(LoadablesTest, LoadAsyncStepFailureStillEndsLoading) {
  auto l = Make("async", [](TestLoadable&) -> Routine {
    // Waiting one frame first puts the failure in the middle of the load instead of at its start.
    co_yield WaitFrames(1);
    throw std::runtime_error("broken download");
  });
  l->LoadAsync();
  // A failed load still has to count as done, otherwise a phase waiting for it would hang.
  EXPECT_TRUE(RunUntil([&] { return l->isDone(); }, 10));
  EXPECT_EQ(LogLines(platform::LogLevel::Exception, "Loadable"), 1);
}

class LoadablesInStartSceneTest : public LoadablesTest {
 protected:
  // The base constructor has already set "Level", and SetUp has not run yet, so the boot uses this
  // value.
  LoadablesInStartSceneTest() { start_scene = "InitScene"; }
};

TEST_F(LoadablesInStartSceneTest, LoadOnZeroSceneWaitsForTheFirstTransition) {
  bool ran = false;
  auto l = Make("zero", [&](TestLoadable&) -> Routine {
    ran = true;
    co_yield WaitFrames(2);
  });
  ASSERT_EQ(ActiveScene(), "InitScene");
  l->LoadOnZeroScene();
  // In the start scene the call only queues the loadable; nothing is prepared until the transition
  // reaches it.
  EXPECT_FALSE(l->loadPrepared);
  EXPECT_TRUE(Listed(l));
  EXPECT_FALSE(ran) << "it waits for the first transition's loadables phase";

  ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel()) << "the start scene moves on to the first scene";
  ASSERT_TRUE(RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
  EXPECT_EQ(ActiveScene(), "StartMenu");
  EXPECT_TRUE(l->isDone());
  // The mode shows that it was loaded by the phase and not on its own.
  EXPECT_EQ(l->loadMode, LoadableObject::modeLoadForNextScene);
}

TEST_F(LoadablesTest, SetNecessaryForRegistersOnlyForTransitionsToItsScenes) {
  auto l = Make("map-only", [](TestLoadable&) -> Routine { co_yield WaitFrames(1); });
  // With no transition running, this only makes the loadable an offer. It joins the list later,
  // when a switch targets Map.
  l->SetNecessaryFor({"Map"});
  EXPECT_TRUE(IsOffer(l.get()));
  EXPECT_FALSE(Listed(l));
  ASSERT_NE(l->ScenesList(), nullptr);
  EXPECT_EQ(*l->ScenesList(), ISceneOffer::SceneList{"Map"});

  ASSERT_TRUE(SwitchAndWait("StartMenu"));
  EXPECT_FALSE(l->loadPrepared) << "another target leaves it alone";
  ASSERT_TRUE(SwitchAndWait("Map"));
  EXPECT_TRUE(l->isDone());
  EXPECT_FALSE(l->IsValid()) << "a done loadable is no longer a valid offer";
}

TEST_F(LoadablesTest, OfferRegistersForItsScenesOnlyWhenTheSceneChanges) {
  auto l = Make("map-only");
  l->SetNecessaryFor({"Map"});
  // The arguments are the scene being left and the target. The reply is Skipped even when the
  // loadable registers, so only the list reveals what happened.
  EXPECT_EQ(l->TryShow("Level", "StartMenu"), OfferReply::Skipped);
  // Map is on the list, but reloading the same scene is no change.
  EXPECT_EQ(l->TryShow("Map", "Map"), OfferReply::Skipped);
  EXPECT_TRUE(SceneLoaderBase::Loadables().empty());
  EXPECT_EQ(l->TryShow("Level", "Map"), OfferReply::Skipped);
  EXPECT_TRUE(Listed(l));

  auto every = Make("every");
  every->SetNecessaryFor({});
  every->TryShow("Level", "StartMenu");
  EXPECT_TRUE(Listed(every)) << "an empty list means every scene";
}

TEST_F(LoadablesTest, SetNecessaryForDuringATransitionToItsSceneRegistersAtOnce) {
  // Deliberately not waited for: the calls below must happen while the transition to Map is
  // running.
  ASSERT_TRUE(SceneLoaderBase::SwitchToScene("Map"));
  auto l = Make("late");
  l->SetNecessaryFor({"Map"});
  EXPECT_TRUE(Listed(l));
  // Already in the list for this transition, so it does not become an offer as well.
  EXPECT_FALSE(IsOffer(l.get()));
  auto other = Make("other");
  other->SetNecessaryFor({"StartMenu"});
  EXPECT_FALSE(Listed(other));
  EXPECT_TRUE(IsOffer(other.get()));
}

TEST_F(LoadablesTest, ClearNecessaryAllDetachesFromScenes) {
  auto l = Make("detached");
  l->SetNecessaryFor({"Map"});
  l->ClearNecessaryAll();
  EXPECT_FALSE(IsOffer(l.get()));
  // Null means attached to no scene, which differs from an empty list, meaning every scene.
  EXPECT_EQ(l->ScenesList(), nullptr);
  ASSERT_TRUE(SwitchAndWait("Map"));
  EXPECT_FALSE(l->loadPrepared);
}

TEST_F(LoadablesTest, EnumeratorRunsItsSequenceAndCyclesItsProgress) {
  int steps = 0;
  auto e = std::make_shared<LoadableEnumerator>("seq", [&]() -> Routine {
    ++steps;
    co_yield WaitFrames(3);
    ++steps;
  });
  Seconds(2);
  const float p = e->progress();
  EXPECT_GE(p, 0.f);
  EXPECT_LT(p, 1.f);
  // Progress depends on the clock alone, not on the steps: time * 0.3 with the whole part cut off.
  // At 4 s that is 1.2, shown as 0.2, so it wraps about every 3.3 s.
  EXPECT_NEAR(p, std::fmod(platform::Time::time() * 0.3f, 1.f), 1e-4);
  e->LoadForNextScene();
  ASSERT_TRUE(RunPhase());
  // The second count comes after the nested wait, so 2 proves the sequence ran to its end.
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(e->isDone());
}

// --- LoadableAsyncOperation ---------------------------------------------------------------

TEST_F(LoadablesTest, AsyncOperationCallbackRules) {
  using Op = platform::AsyncOperation;
  // A null callback is rejected even when there is no operation behind the wrapper.
  EXPECT_THROW(LoadableAsyncOperation(nullptr).OnComplete(nullptr), std::invalid_argument);

  auto op = std::make_shared<Op>();
  LoadableAsyncOperation disposed(op);
  disposed.Dispose();
  int calls = 0;
  disposed.OnComplete([&](Op&) { ++calls; });
  EXPECT_EQ(calls, 1) << "disposed: called at once";

  auto pending = std::make_shared<Op>();
  int earlier = 0;
  // Set before OnComplete, which has to add its callback to this handler and not overwrite it.
  pending->completed = [&](Op&) { ++earlier; };
  auto l = std::make_shared<LoadableAsyncOperation>(pending);
  l->OnComplete([&](Op& o) {
    EXPECT_EQ(&o, pending.get());
    ++calls;
  });
  EXPECT_EQ(calls, 1) << "waits for completion";
  // The test plays the engine's part here: mark the operation done, then call the handler by hand.
  pending->isDone = true;
  pending->completed(*pending);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(earlier, 1) << "the operation's earlier subscriber still hears it";
}

TEST_F(LoadablesTest, AsyncOperationIdentityAndState) {
  auto op = std::make_shared<platform::AsyncOperation>();
  LoadableAsyncOperation l(op);
  // The identifier is the operation's address written as a decimal number.
  EXPECT_EQ(l.identifier(), std::to_string(reinterpret_cast<uintptr_t>(op.get())));
  EXPECT_FALSE(l.isDone());
  op->progress = 0.4f;
  EXPECT_FLOAT_EQ(l.progress(), 0.4f);
  EXPECT_EQ(l.GetProgressBytesString(), std::nullopt);
  l.Dispose();
  EXPECT_TRUE(l.isDone());
  // Reset takes back the disposal, and the state follows the operation again, which is still
  // unfinished.
  l.Reset();
  EXPECT_FALSE(l.isDone());

  LoadableAsyncOperation none(nullptr);
  EXPECT_EQ(none.identifier(), "");
  // A wrapper without an operation counts as done, so it has nothing to wait for.
  EXPECT_TRUE(none.isDone());
}

TEST_F(LoadablesTest, ExtensionOnCompleteRules) {
  using Op = platform::AsyncOperation;
  auto op = std::make_shared<Op>();
  EXPECT_THROW(LoadableExtensions::OnComplete(op, nullptr), std::invalid_argument);

  op->isDone = true;
  int calls = 0;
  auto done = LoadableExtensions::OnComplete(op, [&](Op&) { ++calls; });
  EXPECT_EQ(calls, 1);
  // For a finished operation the callback runs inside the call, and the returned wrapper is
  // already disposed and has let go of the operation.
  EXPECT_TRUE(done->disposed);
  EXPECT_EQ(done->operation, nullptr);

  auto pending = std::make_shared<Op>();
  auto l = LoadableExtensions::OnComplete(pending, [&](Op&) { ++calls; });
  EXPECT_EQ(l->operation, pending);
  EXPECT_EQ(calls, 1);
  pending->isDone = true;
  pending->completed(*pending);
  EXPECT_EQ(calls, 2);
}

TEST_F(LoadablesTest, PhaseWaitsForAnEngineOperation) {
  auto op = platform::SceneManager::LoadSceneAsync("Map", platform::LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  bool completed = false;
  // The returned wrapper is not kept here; once LoadForNextScene has registered it, the loader's
  // list holds it.
  LoadableExtensions::OnComplete(op, [&](platform::AsyncOperation&) {
    completed = true;
  })->LoadForNextScene();
  ASSERT_TRUE(RunPhase());
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace framework
