/*
 * Tests Animator as a state machine that moves between named states on parameters or at a state's
 * end, and that writes poses, alpha and sprites to components on its object. Tests fill its
 * states, transitions and parameters, either directly or from a scene document, then run frames
 * and read back the current state and the animated values. The expected numbers rest on a frame of
 * 1/60 s. A state entered by a transition is at time 0 in that frame, while the starting state
 * already advances in the first frame.
 */
#include "platform/motion/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

using Type = AnimatorParameter::Type;

// The defaults describe a neutral pose, so a test names only what it animates.
AnimatorKeyframe Key(float time, Vec3 position = {}, Vec3 scale = {1, 1, 1}, float rotation = 0,
                     float alpha = 1) {
  AnimatorKeyframe k;
  k.time = time, k.position = position, k.scale = scale, k.rotation = rotation, k.alpha = alpha;
  return k;
}

// A state without keyframes or sprites: it changes nothing on the object and, as it loops, just
// stays until a transition leaves it.
AnimatorState Still(std::string name) {
  AnimatorState s;
  s.name = std::move(name);
  s.loop = true;
  return s;
}

// A non-looping fade from `from` to `to` alpha over `seconds`.
AnimatorState Fade(std::string name, float seconds, float from, float to) {
  AnimatorState s;
  s.name = std::move(name);
  // The keys also carry position, scale and rotation, but alpha is the only channel switched on
  // here.
  s.animateAlpha = true;
  s.keyframes = {Key(0, {}, {1, 1, 1}, 0, from), Key(seconds, {}, {1, 1, 1}, 0, to)};
  return s;
}

// A `from` of "*" matches any state other than the target itself. With `on_exit` the transition
// also waits until the `from` state has played through; with no conditions, that end alone
// triggers it.
AnimatorTransition When(std::string from, std::string to, std::vector<AnimatorCondition> c = {},
                        bool on_exit = false) {
  return {.from = std::move(from), .to = std::move(to), .onExit = on_exit, .conditions = c};
}

class AnimatorTest : public ::testing::Test {
 protected:
  // Declared before `go`, because members are built in order and the object is created inside this
  // engine.
  Engine engine{test::FixtureOptions()};
  GameObject* go = GameObject::Create("door");

  // Fills the lists before any frame runs, so the animator starts with its whole graph. Without a
  // defaultState, the tests here start in the first state listed. The object owns the component;
  // the returned pointer is only for access.
  Animator* Make(std::vector<AnimatorState> states, std::vector<AnimatorTransition> transitions,
                 std::vector<AnimatorParameter> parameters = {}) {
    auto* a = go->AddComponent<Animator>();
    a->states = std::move(states);
    a->transitions = std::move(transitions);
    a->parameters = std::move(parameters);
    return a;
  }
};

TEST_F(AnimatorTest, BoolsTriggersAndExitsDriveTransitions) {
  // A menu door: closed until "Opening" is set, opens, stays open; "Close" shuts it from any
  // state but closed.
  Animator* a = Make({Still("Closed"), Fade("Opening", 0.5f, 0, 1), Still("Open")},
                     {When("Closed", "Opening", {{"Opening", true}}),
                      When("Opening", "Open", {}, true), When("*", "Closed", {{"Close"}})},
                     {{"Opening", Type::Bool}, {"Close", Type::Trigger}});
  std::vector<std::string> ended;
  a->onStateEnd.Connect([&](const std::string& s) { ended.push_back(s); });
  engine.RunFrames(3);
  EXPECT_EQ(a->GetCurrentState(), "Closed");
  EXPECT_FALSE(a->IsInTransition());

  a->SetBool("Opening", true);
  engine.RunFrame();
  EXPECT_EQ(a->GetCurrentState(), "Opening");
  a->SetBool("Opening", false);  // too late to matter: the door is opening
  // 20 frames after entry is 0.33 s, short of the fade's 0.5 s; the 11 that follow bring it to
  // 0.52 s.
  engine.RunFrames(20);
  EXPECT_EQ(a->GetCurrentState(), "Opening");
  engine.RunFrames(11);  // past 0.5 s
  EXPECT_EQ(a->GetCurrentState(), "Open");
  // Leaving "Closed" on a condition reported nothing; only the state that played to its end did.
  EXPECT_EQ(ended, std::vector<std::string>{"Opening"});

  // A trigger waits until a transition takes it, then it is spent.
  a->SetTrigger("Close");
  EXPECT_TRUE(a->IsTriggerSet("Close"));
  engine.RunFrame();
  EXPECT_EQ(a->GetCurrentState(), "Closed");
  EXPECT_FALSE(a->IsTriggerSet("Close"));
  a->SetBool("Opening", true);
  // The first frame enters "Opening"; the second gives a leftover "Close" the chance to act.
  engine.RunFrames(2);
  EXPECT_EQ(a->GetCurrentState(), "Opening");  // not closed again by the spent trigger

  // A reset trigger does nothing.
  a->SetTrigger("Close");
  a->ResetTrigger("Close");
  engine.RunFrame();
  EXPECT_EQ(a->GetCurrentState(), "Opening");

  // Play jumps at once; unknown names are reported, not fatal.
  EXPECT_TRUE(a->Play("Open"));
  // No frame has run since Play, so the jump did not wait for one.
  EXPECT_TRUE(a->IsInState("Open"));
  // Must exist before the bad calls below for their warnings to be captured.
  LogCapture log;
  EXPECT_FALSE(a->Play("Ajar"));
  a->SetBool("Locked", true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state \"Ajar\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no bool parameter \"Locked\""));
  EXPECT_EQ(a->GetCurrentState(), "Open");
}

TEST_F(AnimatorTest, ShowAndHideTriggersOnAPanel) {
  auto* group = go->AddComponent<CanvasGroup>();
  Animator* a = Make({Still("Hidden"), Fade("Show", 0.25f, 0, 1), Fade("Hide", 0.25f, 1, 0)},
                     {When("*", "Show", {{"Show"}}), When("*", "Hide", {{"Hide"}}),
                      When("Hide", "Hidden", {}, true)},
                     {{"Show", Type::Trigger}, {"Hide", Type::Trigger}});
  a->defaultState = "Hidden";
  a->SetTrigger("Show");
  engine.RunFrame();
  EXPECT_EQ(a->GetCurrentState(), "Show");
  // The state was entered this frame, so the group has the first key's alpha.
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // Half a second, twice the fade's length. No exit transition leads out of "Show", so it stays at
  // its last key.
  engine.RunFrames(30);
  EXPECT_EQ(a->GetCurrentState(), "Show");  // holds its last pose
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // Setting it again while in the state it leads to: waits, unspent, for a state that can take
  // it.
  a->SetTrigger("Show");
  engine.RunFrame();
  EXPECT_TRUE(a->IsTriggerSet("Show"));
  // Left set, "Show" could fire from "Hide" and undo the hiding.
  a->ResetTrigger("Show");
  a->SetTrigger("Hide");
  engine.RunFrames(20);
  EXPECT_EQ(a->GetCurrentState(), "Hidden");
  // "Hidden" animates nothing, so the 0 reached by the fade remains.
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(AnimatorTest, TransformKeyframesInterpolateLinearly) {
  AnimatorState s;
  s.name = "Bob";
  s.loop = true;
  s.animatePosition = s.animateScale = s.animateRotation = true;
  // The last key repeats the first, so the loop wraps at 2 s without a jump. After 15 frames, 0.25
  // s, a quarter of the first leg is done: position (0.5, 1), scale 1.5, rotation 22.5.
  s.keyframes = {Key(0, {0, 0, 1}), Key(1, {2, 4, 1}, {3, 3, 1}, 90), Key(2, {0, 0, 1})};
  Animator* a = Make({s}, {});
  struct Case {
    int frames;  // from the start
    Vec3 position, scale;
    float rotation;
  };
  const Case cases[] = {
      {15, {0.5f, 1, 1}, {1.5f, 1.5f, 1}, 22.5f},
      {45, {1.5f, 3, 1}, {2.5f, 2.5f, 1}, 67.5f},
      {90, {1, 2, 1}, {2, 2, 1}, 45},   // half way back down
      {150, {1, 2, 1}, {2, 2, 1}, 45},  // looped: 2.5 s is 0.5 s in
  };
  int done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    // The table holds totals, so only the difference is run: 15, then 30, 45 and 60 frames.
    engine.RunFrames(c.frames - done);
    done = c.frames;
    const Transform& t = go->transform();
    EXPECT_NEAR(t.localPosition().x, c.position.x, 1e-3f);
    EXPECT_NEAR(t.localPosition().y, c.position.y, 1e-3f);
    EXPECT_NEAR(t.localScale().x, c.scale.x, 1e-3f);
    EXPECT_NEAR(t.localEulerAngles().z, c.rotation, 1e-2f);
  }
  EXPECT_EQ(a->GetCurrentState(), "Bob");
}

TEST_F(AnimatorTest, UnscaledTimeRunsWhileTheGameIsPaused) {
  GameObject* other = GameObject::Create("other");
  AnimatorState slide;
  slide.name = "Slide";
  slide.animatePosition = true;
  slide.keyframes = {Key(0), Key(1, {1, 0, 0})};
  Animator* paused_panel = Make({slide}, {});
  paused_panel->updateMode = Animator::UpdateMode::UnscaledTime;
  auto* world = other->AddComponent<Animator>();
  world->states = {slide};
  // Scaled time stops but frames go on: 30 of them carry the unscaled slide half way, while the
  // other object must not move at all.
  Time::SetTimeScale(0);
  engine.RunFrames(30);
  EXPECT_NEAR(go->transform().localPosition().x, 0.5f, 1e-3f);
  EXPECT_EQ(other->transform().localPosition().x, 0);
}

TEST_F(AnimatorTest, FrameAnimationSwapsSpritesAtItsRate) {
  auto* r = go->AddComponent<SpriteRenderer>();
  GameObject* ui = GameObject::Create("ui");
  auto* image = ui->AddComponent<Image>();
  AnimatorState walk;
  walk.name = "Walk";
  walk.frames = {AssetRef<Sprite>("art/a"), AssetRef<Sprite>("art/b"), AssetRef<Sprite>("art/c")};
  walk.frameRate = 10;
  // Copied before `loop` is set on the next line, so this one plays through once and holds its
  // last sprite.
  AnimatorState once = walk;
  walk.loop = true;
  Make({walk}, {});
  auto* b = ui->AddComponent<Animator>();
  b->states = {once};
  // At 10 sprites a second each lasts 6 frames, and the samples fall in the middle of a sprite to
  // keep clear of rounding at the edges. At frame 21, 0.35 s, the looping one has wrapped to 0.05
  // s and shows "art/a" again; the other holds "art/c".
  const struct {
    int frames;
    const char* looping;
    const char* once;
  } cases[] = {{3, "art/a", "art/a"},
               {9, "art/b", "art/b"},
               {15, "art/c", "art/c"},
               {21, "art/a", "art/c"},
               {27, "art/b", "art/c"}};
  int done = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    engine.RunFrames(c.frames - done);
    done = c.frames;
    EXPECT_EQ(r->sprite.path(), c.looping);
    EXPECT_EQ(image->sprite.path(), c.once);
  }
}

TEST_F(AnimatorTest, ReadFromASceneFile) {
  // "Closed" is not the first state listed, so starting there shows that defaultState was read.
  const char* doc = R"({"objects": [{"id": 1, "name": "Door", "components": [
    {"type": "SpriteRenderer", "id": 2},
    {"type": "Animator", "id": 3, "fields": {
      "defaultState": "Closed",
      "updateMode": "UnscaledTime",
      "parameters": [{"name": "Opening", "type": "Bool"}, {"name": "Knock", "type": "Trigger"}],
      "states": [
        {"name": "Shut", "loop": true},
        {"name": "Closed", "loop": true, "frames": ["art/closed"]},
        {"name": "Opening", "frames": ["art/ajar", "art/open"], "frameRate": 4,
         "animateScale": true,
         "keyframes": [{"time": 0, "scale": [1, 1, 1]}, {"time": 0.5, "scale": [2, 2, 1]}]}],
      "transitions": [
        {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Opening"}]},
        {"from": "Opening", "to": "Shut", "conditions": [{"parameter": "Knock"}],
         "onExit": true}]}}]}]})";
  // Both component types named in the document are registered before it is parsed.
  ComponentRegistry::Register<SpriteRenderer>();
  ComponentRegistry::Register<Animator>();
  std::string error;
  auto tmpl = Template::Parse(doc, "door", &error);
  ASSERT_TRUE(tmpl) << error;
  GameObject* door = Instantiate(tmpl);
  ASSERT_TRUE(door);
  auto* a = door->GetComponent<Animator>();
  auto* r = door->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(a && r);
  // With scaled time stopped, the animation can only advance if "UnscaledTime" was read from the
  // document.
  Time::SetTimeScale(0);
  engine.RunFrame();
  EXPECT_EQ(a->GetCurrentState(), "Closed");
  EXPECT_EQ(r->sprite.path(), "art/closed");
  a->SetTrigger("Knock");  // kept until "Opening" has played through
  a->SetBool("Opening", true);
  engine.RunFrames(10);  // entered at the first, 0.15 s in
  EXPECT_EQ(a->GetCurrentState(), "Opening");
  EXPECT_EQ(r->sprite.path(), "art/ajar");
  // 0.15 s of the 0.5 s between scale 1 and 2 is 30 percent, hence 1.3. At 4 sprites a second the
  // first lasts 0.25 s, so it is still showing.
  EXPECT_NEAR(door->transform().localScale().x, 1.3f, 1e-3f);
  // 29 frames since entry, 0.48 s: the second sprite, just before the end. The next 30 frames pass
  // the end, where the waiting "Knock" lets the exit happen.
  engine.RunFrames(20);
  EXPECT_EQ(r->sprite.path(), "art/open");
  engine.RunFrames(30);
  EXPECT_EQ(a->GetCurrentState(), "Shut");

  // What is read is what is written.
  const std::string dumped = DumpObject(door);
  EXPECT_NE(dumped.find("\"UnscaledTime\""), std::string::npos);
  EXPECT_NE(dumped.find("art/ajar"), std::string::npos);
}

}  // namespace
}  // namespace platform
