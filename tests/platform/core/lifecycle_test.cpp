/*
 * Pins the order in which components receive their hooks, and what happens when objects are added,
 * disabled, destroyed or throw in the middle of a frame. Probes write each hook to a shared
 * journal; a test changes the scene, runs frames and compares the lines taken. Taking the lines
 * empties the journal, so each comparison covers just what happened since the last one. Awake,
 * OnEnable and OnDisable run inside the call that causes them, while Start and the update hooks
 * wait for a frame and Destroy takes effect at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"

namespace platform {
namespace {

using test::Journal;
using test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public ::testing::Test {
 protected:
  // A frame as long as the fixed step, so each frame runs exactly one FixedUpdate.
  LifecycleTest() : engine_(test::FixtureOptions(0.02)) {}

  // On an active object Awake and OnEnable are journalled before this returns. The result is a
  // plain pointer, so tests that look at a probe after its destruction keep it in a Handle
  // instead.
  Probe* AddProbe(GameObject* go, const std::string& tag) {
    return go->AddComponent<Probe>(&journal_, tag);
  }

  Journal journal_;  // outlives the engine, which writes to it while tearing down
  Engine engine_;
  LogCapture log_;
};

TEST_F(LifecycleTest, HooksRunInOrderOverAnObjectsLife) {
  GameObject* go = GameObject::Create("A");
  AddProbe(go, "A");
  EXPECT_THAT(journal_.Take(), ElementsAre("A.Awake", "A.OnEnable"));

  engine_.RunFrame();
  // Start comes ahead of the first FixedUpdate and is absent from the second frame.
  EXPECT_THAT(journal_.Take(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
  engine_.RunFrame();
  EXPECT_THAT(journal_.Take(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));

  Object::Destroy(go);
  // Destroy just marks the object: no hook runs yet, and the next frame still gives it a full
  // round of updates before OnDisable and OnDestroy.
  EXPECT_THAT(journal_.Take(), IsEmpty());
  engine_.RunFrame();
  EXPECT_THAT(journal_.Take(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate",
                                           "A.OnDisable", "A.OnDestroy"));
  engine_.RunFrame();
  EXPECT_THAT(journal_.Take(), IsEmpty());
  EXPECT_EQ(engine_.objectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActiveInHierarchy) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  AddProbe(child, "C");
  engine_.RunFrames(2);
  EXPECT_THAT(journal_.Take(), IsEmpty());
  // activeSelf is the object's own switch and stays true; the inactive parent affects
  // activeInHierarchy alone.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  EXPECT_THAT(journal_.Take(), ElementsAre("C.Awake", "C.OnEnable"));
  engine_.RunFrame();
  EXPECT_THAT(journal_.Take(), ElementsAre("C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"));

  parent->SetActive(false);
  // OnDisable arrives within SetActive, with no frame in between.
  EXPECT_THAT(journal_.Take(), ElementsAre("C.OnDisable"));
  engine_.RunFrame();
  EXPECT_THAT(journal_.Take(), IsEmpty());

  // Awake and Start happen once in a component's life.
  parent->SetActive(true);
  engine_.RunFrame();
  EXPECT_THAT(journal_.Take(),
              ElementsAre("C.OnEnable", "C.FixedUpdate", "C.Update", "C.LateUpdate"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  GameObject* go = GameObject::Create("A");
  AddProbe(go, "A");
  // Drops the Awake and OnEnable lines from the setup.
  journal_.Take();

  // Moving under an inactive parent changes activeInHierarchy, so it sends the same hook as
  // SetActive(false) would. Moving back out enables the component without a second Awake.
  go->SetParent(hidden);
  EXPECT_THAT(journal_.Take(), ElementsAre("A.OnDisable"));
  go->SetParent(nullptr);
  EXPECT_THAT(journal_.Take(), ElementsAre("A.OnEnable"));
}

TEST_F(LifecycleTest, ObjectThatNeverWokeGetsNoHooksWhenDestroyed) {
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  // Added to an inactive object, the probe has not had Awake, so it is owed neither OnDisable nor
  // OnDestroy. It must still be freed, which the empty handle shows.
  Handle<Probe> probe = AddProbe(go, "A");
  Object::Destroy(go);
  engine_.RunFrame();
  EXPECT_THAT(journal_.Take(), IsEmpty());
  EXPECT_FALSE(probe);
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
  GameObject* go = GameObject::Create("A");
  Probe* p = AddProbe(go, "A");
  p->SetEnabled(false);
  EXPECT_THAT(journal_.Take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
  EXPECT_FALSE(p->isActiveAndEnabled());
  // Start stays pending while the component is disabled, however many frames pass.
  engine_.RunFrames(2);
  EXPECT_THAT(journal_.Take(), IsEmpty());

  p->SetEnabled(true);
  EXPECT_TRUE(p->isActiveAndEnabled());
  engine_.RunFrame();
  EXPECT_THAT(journal_.Take(),
              ElementsAre("A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
  // Disabling an inactive object's component sends nothing; it was not enabled in play.
  go->SetActive(false);
  p->SetEnabled(false);
  go->SetActive(true);
  // The single line comes from SetActive(false). Reactivating the object sends nothing, as the
  // component's own switch is off by then.
  EXPECT_THAT(journal_.Take(), ElementsAre("A.OnDisable"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Probe* a = AddProbe(GameObject::Create("A"), "A");
  a->on_update = [this](Probe&) {
    // The frame count is 1 during the first RunFrame, so the second frame does not add another B.
    if (Time::frameCount() == 1) AddProbe(GameObject::Create("B"), "B");
  };
  journal_.Take();
  engine_.RunFrame();
  // B wakes inside A's Update but gets no LateUpdate in this frame, because its Start has not run.
  EXPECT_THAT(journal_.Take(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "B.Awake",
                                           "B.OnEnable", "A.LateUpdate"));
  engine_.RunFrame();
  // Hooks go phase by phase: all components get FixedUpdate before any gets Update. B's Start
  // precedes the whole round.
  EXPECT_THAT(journal_.Take(), ElementsAre("B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                           "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateWaitsForTheEndOfTheFrame) {
  Probe* a = AddProbe(GameObject::Create("A"), "A");
  GameObject* b = GameObject::Create("B");
  Handle<Probe> b_probe = AddProbe(b, "B");
  engine_.RunFrame();
  journal_.Take();

  bool b_alive_in_late_update = false;
  a->on_update = [b](Probe&) { Object::Destroy(b); };
  a->on_late_update = [&](Probe&) {
    // Looks at B between its marking and its removal: the handle must still be alive while the
    // object already reports that it is being destroyed.
    b_alive_in_late_update = b_probe.Alive() && b->IsDestroying();
  };
  engine_.RunFrame();
  // B keeps its Update and LateUpdate although A destroyed it earlier in the same frame.
  EXPECT_THAT(journal_.Take(),
              ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                          "B.LateUpdate", "B.OnDisable", "B.OnDestroy"));
  EXPECT_TRUE(b_alive_in_late_update);
  EXPECT_FALSE(b_probe);
}

TEST_F(LifecycleTest, HandlerMayRemoveAndAddObjectsWhileTheFrameIterates) {
  Probe* a = AddProbe(GameObject::Create("A"), "A");
  Handle<GameObject> b = GameObject::Create("B");
  AddProbe(b.Get(), "B");
  Handle<GameObject> c = GameObject::Create("C");
  AddProbe(c.Get(), "C");
  engine_.RunFrame();
  journal_.Take();

  a->on_update = [&](Probe& self) {
    if (Time::frameCount() != 2) return;
    // Removes B at once, before its turn in the Update pass that is running, so the loop must cope
    // with an entry vanishing ahead of it.
    engine_.DestroyImmediate(b.Get());
    // Fifty additions make it likely that a list growing under the loop has to move its storage.
    for (int i = 0; i < 50; ++i)
      AddProbe(GameObject::Create("N"), "N");
    Object::Destroy(self.gameObject());
  };
  engine_.RunFrame();
  std::vector<std::string> lines = journal_.Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "B.Update"), 0);
  // C follows the removed B, so a loop that shifted its entries would skip it or run it twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.Update"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "N.Update"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "A.OnDestroy"), 1);

  engine_.RunFrame();
  lines = journal_.Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "N.Start"), 50);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "N.Update"), 50);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.Update"), 1);
  // C and the fifty N objects remain; A and B are gone.
  EXPECT_EQ(engine_.objectCount(), 51u);
}

TEST_F(LifecycleTest, ChildrenAreDestroyedWithTheirParent) {
  GameObject* p = GameObject::Create("P");
  GameObject* c = GameObject::Create("C", p);
  GameObject* g = GameObject::Create("G", c);
  AddProbe(p, "P");
  AddProbe(c, "C");
  Handle<Probe> gp = AddProbe(g, "G");
  Handle<GameObject> hp = p, hc = c, hg = g;
  engine_.RunFrame();
  journal_.Take();

  Object::Destroy(p);
  // Marking a parent marks its descendants in the same call, so lookups stop finding G before any
  // frame runs.
  EXPECT_TRUE(g->IsDestroying());
  EXPECT_EQ(GameObject::Find("G"), nullptr);
  engine_.RunFrame();
  std::vector<std::string> lines = journal_.Take();
  // Three probes with FixedUpdate, Update and LateUpdate make nine lines; Start ran in the earlier
  // frame.
  lines.erase(lines.begin(), lines.begin() + 9);  // the frame's own hooks
  // Disabling goes from the parent down, destruction from the deepest child up, so a child's
  // OnDestroy runs before its parent's.
  EXPECT_THAT(lines, ElementsAre("P.OnDisable", "C.OnDisable", "G.OnDisable", "G.OnDestroy",
                                 "C.OnDestroy", "P.OnDestroy"));
  EXPECT_FALSE(hp || hc || hg || gp);
  EXPECT_EQ(engine_.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* go = GameObject::Create("A");
  Handle<Probe> p = AddProbe(go, "A");
  Object::Destroy(p.Get());
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);  // already invisible to lookups
  engine_.RunFrame();
  EXPECT_FALSE(p);
  EXPECT_TRUE(go->components().empty());
  EXPECT_EQ(GameObject::Find("A"), go);
  // Hidden from lookups, the component still gets Start and a full frame before it goes.
  EXPECT_THAT(journal_.Take(),
              ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                          "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
}

TEST_F(LifecycleTest, HandlesTellWhetherTheirTargetStillExists) {
  Handle<GameObject> none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Get(), nullptr);

  GameObject* go = GameObject::Create("A");
  Handle<GameObject> h = go;
  // A handle converts to one of a base type and follows the same target.
  Handle<Object> as_object = h;
  Handle<Probe> p = AddProbe(go, "A");
  Handle<Component> as_component = p;
  EXPECT_TRUE(h && as_object && p && as_component);
  EXPECT_TRUE(h == go);
  Object::Destroy(go);
  EXPECT_TRUE(h) << "alive until the end of the frame";
  engine_.RunFrame();
  EXPECT_FALSE(h || as_object || p || as_component);
  // A handle whose target is gone compares equal to one that was never set.
  EXPECT_TRUE(h == none);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
  Handle<GameObject> go = GameObject::Create("A");
  Object::Destroy(go.Get(), 0.07f);
  engine_.RunFrames(3);  // 0.06 s
  EXPECT_TRUE(go);
  // The fourth step brings the time to 0.08 s, past the 0.07 s delay.
  engine_.RunFrame();
  EXPECT_FALSE(go);

  Handle<GameObject> frozen = GameObject::Create("B");
  Object::Destroy(frozen.Get(), 0.01f);
  // At scale 0 no scaled time passes, so ten frames do not use up even a 0.01 s delay. One frame
  // at scale 1 adds 0.02 s and ends it.
  Time::SetTimeScale(0);
  engine_.RunFrames(10);
  EXPECT_TRUE(frozen);
  Time::SetTimeScale(1);
  engine_.RunFrame();
  EXPECT_FALSE(frozen);
}

// Which hook throws; the thrower sits before a probe so the frame must go on past it.
class Thrower : public Component {
  RC_COMPONENT(Thrower)

 public:
  explicit Thrower(std::string hook = "") : hook_(std::move(hook)) {}

 protected:
  void Awake() override { Throw("Awake"); }
  void Start() override { Throw("Start"); }
  void Update() override { Throw("Update"); }
  void LateUpdate() override { Throw("LateUpdate"); }
  void FixedUpdate() override { Throw("FixedUpdate"); }
  void OnDestroy() override { Throw("OnDestroy"); }

 private:
  // Compares the text of the names, so just the chosen hook throws. The message carries the hook's
  // name for the test to check in the log.
  void Throw(const char* hook) {
    if (hook_ == hook) throw std::runtime_error(std::string("boom in ") + hook);
  }
  std::string hook_;
};

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  for (const char* hook : {"Awake", "Start", "Update", "LateUpdate", "FixedUpdate", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    // The log is shared by all rounds of the loop; old entries would spoil the count and the front
    // entry.
    log_.Clear();
    GameObject* bad = GameObject::Create("Bad");
    bad->AddComponent<Thrower>(hook);
    GameObject* good = GameObject::Create("Good");
    AddProbe(good, "Good");
    engine_.RunFrame();
    Object::Destroy(bad);
    Object::Destroy(good);
    engine_.RunFrame();

    // Two frames run, so a throwing Update, LateUpdate or FixedUpdate is logged twice. Awake,
    // Start and OnDestroy are logged once, which also shows that a failed Start is not tried
    // again. The assertion guards the front() call below against an empty log.
    ASSERT_EQ(log_.Count(LogLevel::Exception), std::string(hook) == "Awake" ||
                                                       std::string(hook) == "Start" ||
                                                       std::string(hook) == "OnDestroy"
                                                   ? 1
                                                   : 2);
    const LogEntry& e = log_.entries().front();
    EXPECT_EQ(e.text, std::string("boom in ") + hook);
    // The stack text must name both the component's hook and the object it sits on.
    EXPECT_NE(e.stack.find(std::string("Thrower.") + hook), std::string::npos) << e.stack;
    EXPECT_NE(e.stack.find("\"Bad\""), std::string::npos) << e.stack;
    // The same full sequence is expected whichever hook threw, so a failure in one component costs
    // its neighbour nothing.
    EXPECT_THAT(journal_.Take(),
                ElementsAre("Good.Awake", "Good.OnEnable", "Good.Start", "Good.FixedUpdate",
                            "Good.Update", "Good.LateUpdate", "Good.FixedUpdate", "Good.Update",
                            "Good.LateUpdate", "Good.OnDisable", "Good.OnDestroy"));
  }
}

TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponentsOnly) {
  AddProbe(GameObject::Create("On"), "On");
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  AddProbe(off, "Off");
  // Its object is active, so this covers the component's own switch separately from the inactive
  // object above.
  AddProbe(GameObject::Create("Disabled"), "Disabled")->SetEnabled(false);
  AddProbe(GameObject::Create("New"), "New");  // not yet in the frame's list
  journal_.Take();

  engine_.SendApplicationPause(true);
  EXPECT_THAT(journal_.Take(), ElementsAre("On.Pause(true)", "New.Pause(true)"));
  EXPECT_TRUE(engine_.app().paused);
}

TEST_F(LifecycleTest, ApplicationEventHandlerMayRemoveOthersAtOnce) {
  Probe* first = AddProbe(GameObject::Create("First"), "First");
  GameObject* second = GameObject::Create("Second");
  AddProbe(second, "Second");
  engine_.RunFrame();
  // Added after the frame, so the handler removes one component that has been through a frame and
  // one that has not.
  AddProbe(GameObject::Create("Late"), "Late");
  GameObject* late = GameObject::Find("Late");
  first->on_pause = [&](Probe&) {
    engine_.DestroyImmediate(second);
    engine_.DestroyImmediate(late);
  };
  journal_.Take();
  engine_.SendApplicationPause(true);
  // Both removals happen inside First's handler, and neither removed component may then receive
  // the pause.
  EXPECT_THAT(journal_.Take(), ElementsAre("First.Pause(true)", "Second.OnDisable",
                                           "Second.OnDestroy", "Late.OnDisable", "Late.OnDestroy"));
}

}  // namespace
}  // namespace platform
