/*
 * Drives tweens with simulated frames and compares values, callback order and the number of live
 * tweens. A test builds a tween, sets it up through chained calls before the first frame, runs
 * some frames and checks the exact point in time it has reached. Tweens are held by a global
 * registry, so a dropped handle doesn't stop one, and they can also be controlled by target or id.
 * Callbacks write to a journal or to counters, which shows both that they ran and how often.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween_builders.h"
#include "platform/motion/tween_path.h"

namespace platform {
namespace {

// Frames of 1/8 s: every time used below is exact in binary.
constexpr double kFrame = 0.125;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n) { engine.RunFrames(n); }
  // A linear float tween of `value` from its current value to `end`.
  Tween Value(float* value, float end, float duration) {
    // Getter and setter keep the raw pointer, so the float must outlive every frame in which the
    // tween can run.
    return Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }

  Engine engine{test::FixtureOptions(kFrame)};
  LogCapture log;
  std::vector<std::string> journal;
};

TEST_F(TweenTest, MovesToTheEndThenCompletesAndDies) {
  GameObject* go = GameObject::Create("mover");
  go->transform().SetPosition({1, 2, 3});
  Tween t = DoMove(go->transform(), {5, 6, 3}, 1.f).SetEase(Ease::Linear);
  t.OnComplete([&] { journal.push_back("complete"); }).OnKill([&] { journal.push_back("kill"); });
  EXPECT_FLOAT_EQ(t.Duration(), 1.f);

  // Half of the 1 s move: from (1, 2, 3) towards (5, 6, 3) gives (3, 4, 3).
  Frames(4);
  EXPECT_EQ(go->transform().position(), (Vec3{3, 4, 3}));
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  EXPECT_TRUE(t.IsPlaying());
  // The eighth frame lands exactly on 1 s, and that same frame must set the end value, complete
  // and then kill.
  Frames(4);
  EXPECT_EQ(go->transform().position(), (Vec3{5, 6, 3}));
  EXPECT_EQ(journal, (std::vector<std::string>{"complete", "kill"}));
  EXPECT_FALSE(t.IsActive());
  t.Kill();  // a dead handle is harmless
  Frames(2);
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, DefaultEaseDelayAndAxisTweensKeepOtherCoordinates) {
  GameObject* go = GameObject::Create("mover");
  go->transform().SetLocalPosition({0, 7, 1});
  DoLocalMoveX(go->transform(), 1, 0.5f).SetDelay(0.25f);  // OutQuad by default
  // The delay takes up these two frames. The next two are 0.25 s of a 0.5 s move, so the ease is
  // asked for t = 0.5.
  Frames(2);
  EXPECT_EQ(go->transform().localPosition().x, 0.f);
  Frames(2);
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0.75f);  // OutQuad(0.5)
  EXPECT_EQ(go->transform().localPosition().y, 7.f);
  EXPECT_EQ(go->transform().localPosition().z, 1.f);
}

TEST_F(TweenTest, LoopTypesAndLeftoverTimeCarriedIntoTheNextLoop) {
  struct Case {
    LoopType type;
    float duration;
    int loops;
    // Where the list runs longer than the tween, the extra entry checks that the value stays put
    // after the end.
    std::vector<float> per_frame;  // value after each frame
  };
  // With 0.25 s loops each second frame falls on a loop's end. Restart already shows the next
  // loop's 0 there and reaches 1 only at the very end, while Incremental adds 1 per loop. With 0.2
  // s loops frame 2 is at 0.25 s, so 0.05 s is left over: 0.05 / 0.2 = 0.25 for Restart and 1 -
  // 0.25 = 0.75 for Yoyo. Two Yoyo loops end back at 0.
  const Case cases[] = {
      {LoopType::Restart, 0.25f, 3, {0.5f, 0, 0.5f, 0, 0.5f, 1, 1}},
      {LoopType::Yoyo, 0.25f, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1, 1}},
      {LoopType::Incremental, 0.25f, 3, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3}},
      // 0.2 s loops: the frame that ends a loop puts its rest into the next one.
      {LoopType::Restart, 0.2f, 2, {0.625f, 0.25f, 0.875f, 1}},
      {LoopType::Yoyo, 0.2f, 2, {0.625f, 0.75f, 0.125f, 0}},
  };
  for (const Case& c : cases) {
    float value = 0;
    int completions = 0;
    Value(&value, 1, c.duration).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    for (size_t i = 0; i < c.per_frame.size(); ++i) {
      Frames(1);
      EXPECT_NEAR(value, c.per_frame[i], 1e-5f)
          << "type " << static_cast<int>(c.type) << " duration " << c.duration << " frame " << i;
    }
    // Completion belongs to the whole tween and isn't repeated for each loop.
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilKilled) {
  float value = 0;
  bool completed = false;
  Tween t =
      Value(&value, 1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  // 41 frames are 5.125 s, or 20.5 loops. After an even number of loops Yoyo runs forward again,
  // so half a loop gives 0.5.
  Frames(41);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FLOAT_EQ(value, 0.5f);
  t.Complete();  // no end to go to
  EXPECT_TRUE(t.IsActive());
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, SequenceTimingOfAppendJoinInsertIntervalsAndCallbacks) {
  Vec3 v;
  auto note = [this](const char* s) { return [this, s] { journal.push_back(s); }; };
  Sequence seq = Tweens::CreateSequence();
  // Before the last call A runs 0-0.25 s, B joins at A's start and runs to 0.5, the gap ends at
  // 0.75, where "mid" sits, and C runs to 1. PrependInterval then moves everything 0.25 s later,
  // the callback inserted at 0 included, for a total of 1.25 s.
  seq.InsertCallback(0, note("start"))
      .Append(Value(&v.x, 1, 0.25f).OnComplete(note("A")))
      .Join(Value(&v.y, 1, 0.5f).OnComplete(note("B")))
      .AppendInterval(0.25f)
      .AppendCallback(note("mid"))
      .Append(Value(&v.z, 1, 0.25f).OnComplete(note("C")))
      .PrependInterval(0.25f);
  seq.OnComplete(note("seq"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  EXPECT_EQ(Tweens::TotalActive(), 1);  // the parts belong to the sequence

  // One row per frame: "start" at 0.25 s is frame 2, A's end at 0.5 s is frame 4, "mid" at 1 s is
  // frame 8. The sequence completes after its last part, in the same frame.
  const std::vector<std::vector<std::string>> per_frame = {
      {}, {"start"}, {}, {"A"}, {}, {"B"}, {}, {"mid"}, {}, {"C", "seq"}};
  for (size_t i = 0; i < per_frame.size(); ++i) {
    Frames(1);
    EXPECT_EQ(journal, per_frame[i]) << "frame " << i + 1;
    journal.clear();
    // Frame 3 is at 0.375 s, 0.125 s into A and B: half of A's 0.25 s and a quarter of B's 0.5 s.
    if (i == 2) {
      EXPECT_EQ(v, (Vec3{0.5f, 0.25f, 0}));
    }
    // At 1 s A and B are finished and C is just due, so z is still 0.
    if (i == 7) {
      EXPECT_EQ(v, (Vec3{1, 1, 0}));
    }
  }
  EXPECT_EQ(v, (Vec3{1, 1, 1}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, RepeatedSequenceRestartsPartsOnTheSameProperty) {
  // Shrink then grow back, twice: each restart must show the first part's start, not the second's.
  GameObject* go = GameObject::Create("pulse");
  Transform& tr = go->transform();
  int rounds = 0;
  Sequence seq = Tweens::CreateSequence();
  // Both parts are built while the scale is 1, but the second has to grow from the 0.5 the first
  // one leaves. Had it taken its start value here, the third frame would show 1 instead of 0.75.
  seq.Append(DoScale(tr, 0.5f, 0.25f).SetEase(Ease::Linear))
      .Append(DoScale(tr, 1.f, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++rounds; });
  seq.SetLoops(2);
  const float expected[] = {0.75f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.75f, 1.f};
  for (float e : expected) {
    Frames(1);
    EXPECT_FLOAT_EQ(tr.localScale().x, e);
  }
  EXPECT_EQ(rounds, 2);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStoppedAndScaledOnesWait) {
  float scaled = 0, unscaled = 0;
  int scaled_calls = 0, real_calls = 0;
  Value(&scaled, 1, 0.5f);
  Value(&unscaled, 1, 0.5f).SetUpdate(true);
  // The false ties this call to scaled time, so it has to wait together with the `scaled` tween.
  Tweens::DelayedCall(
      0.25f, [&] { ++scaled_calls; }, false);
  Tweens::DelayedCall(0.25f, [&] { ++real_calls; });  // real time by default
  Time::SetTimeScale(0);
  Frames(2);
  EXPECT_EQ(scaled, 0.f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  EXPECT_EQ(scaled_calls, 0);
  EXPECT_EQ(real_calls, 1);
  Time::SetTimeScale(1);
  // For the scaled ones these are the first 0.25 s that count: half of the 0.5 s tween, and just
  // the delay of the call. The real-time call has fired and must not fire again.
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_EQ(scaled_calls, 1);
  EXPECT_EQ(real_calls, 1);
}

TEST_F(TweenTest, CatmullRomPathAtConstantSpeed) {
  GameObject* go = GameObject::Create("walker");
  const std::vector<Vec3> points = {{1, 3, 0}, {4, 3, 0}, {5, 0, 0}, {9, 0, 0}};
  bool arrived = false;
  // 5 s at 1/8 s per frame makes the 40 steps expected below.
  DoPath(go->transform(), points, 5.f, PathType::CatmullRom).SetEase(Ease::Linear).OnComplete([&] {
    arrived = true;
  });
  std::vector<float> steps;
  Vec3 prev = go->transform().position();
  float nearest_waypoint = 1e9f;
  while (!arrived) {
    Frames(1);
    const Vec3 now = go->transform().position();
    steps.push_back((now - prev).Magnitude());
    nearest_waypoint = std::min(nearest_waypoint, (now - Vec3{4, 3, 0}).Magnitude());
    prev = now;
    // Ends the test if the path never completes, which would otherwise keep this loop going for
    // ever.
    ASSERT_LT(steps.size(), 100u);
  }
  ASSERT_EQ(steps.size(), 40u);
  const float mean = [&] {
    float sum = 0;
    for (float s : steps)
      sum += s;
    return sum / steps.size();
  }();
  // Equal steps mean that time is spread by length along the curve and not evenly over its unequal
  // segments.
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_NEAR(steps[i], mean, mean * 0.03f) << i;
  EXPECT_EQ(go->transform().position(), (Vec3{9, 0, 0}));
  // No frame has to land exactly on the waypoint, so passing within one average step of it is
  // enough.
  EXPECT_LT(nearest_waypoint, mean);  // the curve goes through the waypoints
}

TEST_F(TweenTest, PathFromWherePathStartsAndLinearCorners) {
  // PointAt takes a share of the length: 0.5 of 4 units is the corner, 0.75 is one unit up from
  // it.
  TweenPath path({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, PathType::Linear, PathMode::Full3D, 10);
  EXPECT_FLOAT_EQ(path.length(), 4.f);
  EXPECT_EQ(path.PointAt(0.5f), (Vec3{2, 0, 0}));
  EXPECT_EQ(path.PointAt(0.75f), (Vec3{2, 1, 0}));
  // Side view measures in the x-y plane only.
  TweenPath flat({{0, 0, 0}, {3, 4, 12}}, PathType::Linear, PathMode::Sidescroller2D, 10);
  // The square root of 9 + 16 is 5; with z counted it would be 13.
  EXPECT_FLOAT_EQ(flat.length(), 5.f);
  // A path of one point has no length to share out and must still give that point.
  TweenPath single({{1, 1, 1}}, PathType::CatmullRom, PathMode::Full3D, 10);
  EXPECT_EQ(single.PointAt(0.5f), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, KillCompletePauseAndPlayByTargetAndId) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  int a_completed = 0, a_killed = 0;
  DoMoveX(a->transform(), 4, 1.f).OnComplete([&] { ++a_completed; }).OnKill([&] { ++a_killed; });
  DoScale(a->transform(), 2.f, 1.f).SetEase(Ease::Linear);
  Tween bt = DoMoveY(b->transform(), 4, 1.f).SetId(7);
  float f = 0, g = 0;
  Tween named = Value(&f, 1, 1.f).SetId("fade");
  Tween held = Value(&g, 1, 1.f).SetTarget(b);

  Frames(2);
  // One tween was made on b's transform and the other given b itself. Naming either the object or
  // its transform finds both, as the Play call with the transform shows.
  EXPECT_EQ(Tweens::Pause(b), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(g, 0.25f);
  EXPECT_EQ(Tweens::Play(&b->transform()), 2);

  EXPECT_EQ(Tweens::Kill(&a->transform()), 2);
  EXPECT_EQ(a_killed, 1);
  EXPECT_EQ(a_completed, 0);
  // Four frames of the 1 s scale from 1 to 2 had run.
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.5f);  // left where it was

  // With true the tween goes to its end value before it dies, unlike the plain Kill above.
  EXPECT_EQ(Tweens::Kill(7, true), 1);
  EXPECT_EQ(b->transform().position().y, 4.f);
  EXPECT_FALSE(bt.IsActive());
  EXPECT_EQ(Tweens::Kill(std::string_view("fade")), 1);
  EXPECT_FALSE(named.IsActive());
  // Just `held` is left on b, since the move was ended by its id.
  EXPECT_EQ(Tweens::Complete(b), 1);
  EXPECT_EQ(g, 1.f);
  EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, PauseAllReportsOnlyTweensThatWerePlaying) {
  float a = 0, b = 0;
  Tween ta = Value(&a, 1, 1.f);
  Tween tb = Value(&b, 1, 1.f);
  tb.Pause();
  std::vector<Tween> paused = Tweens::PauseAll();
  ASSERT_EQ(paused.size(), 1u);
  EXPECT_EQ(paused[0], ta);
  Frames(2);
  EXPECT_EQ(a, 0.f);
  // PlayAll also wakes the tween paused by hand. Code that wants to restore the earlier state has
  // to play the list PauseAll returned instead.
  EXPECT_EQ(Tweens::PlayAll(), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
  GameObject* go = GameObject::Create("doomed");
  auto* probe = go->AddComponent<test::Probe>();
  int calls = 0;
  DoMove(go->transform(), {5, 5, 5}, 1.f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  // Its setter counts as well, so `calls` shows each frame in which this tween still writes,
  // besides any completion or kill callback.
  Tweens::To([] { return 0.f; }, [&](float) { ++calls; }, 1, 1.f).SetTarget(probe);
  // Inside a sequence the part is skipped and the rest goes on.
  bool rest = false;
  Sequence seq = Tweens::CreateSequence();
  seq.Append(DoScale(go->transform(), 3.f, 0.5f)).AppendCallback([&] { rest = true; });
  Frames(1);
  const int before = calls;
  Object::Destroy(go);
  Frames(1);  // destroyed at the end of this frame
  // Far enough to pass the planned end of all three, so a late completion would show up in
  // `calls`.
  Frames(8);
  EXPECT_EQ(calls, before + 1);  // only the setter call of the frame the object still existed
  EXPECT_EQ(Tweens::TotalActive(), 0);
  EXPECT_TRUE(rest);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
  float a = 0, b = 0;
  Value(&a, 1, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
  bool done = false;
  Value(&b, 1, 0.25f).OnComplete([&] { done = true; });
  Frames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
  EXPECT_TRUE(done);
  // The tween whose callback threw has to leave the registry like any other.
  EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, RotationSnappingAndRelative) {
  GameObject* go = GameObject::Create("spin");
  Transform& tr = go->transform();
  // FastBeyond360 takes the angle as given, so 0 to 360 is a full turn: 135 after 3 of 8 frames.
  // The default mode used below goes the short way, where 350 to 10 is 20 degrees: 350 + 0.375 *
  // 20 = 357.5.
  DoLocalRotate(tr, {0, 0, 360}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  GameObject* other = GameObject::Create("short");
  other->transform().SetLocalEulerAngles({0, 0, 350});
  DoLocalRotate(other->transform(), {0, 0, 10}, 1.f).SetEase(Ease::Linear);
  GameObject* snap = GameObject::Create("snap");
  DoLocalMoveX(snap->transform(), 10, 1.f, true).SetEase(Ease::Linear);
  GameObject* rel = GameObject::Create("rel");
  rel->transform().SetLocalPosition({1, 1, 0});
  // Relative makes the given vector an offset from the start: (1, 1, 0) + (2, 0, 0) = (3, 1, 0).
  DoLocalMove(rel->transform(), {2, 0, 0}, 1.f).SetRelative().SetEase(Ease::Linear);
  Frames(3);
  EXPECT_FLOAT_EQ(tr.localEulerAngles().z, 135.f);
  EXPECT_FLOAT_EQ(other->transform().localEulerAngles().z, 357.5f);  // through 360, not back
  EXPECT_EQ(snap->transform().localPosition().x, 4.f);               // 3.75 snapped
  Frames(5);
  EXPECT_FLOAT_EQ(tr.localEulerAngles().z, 360.f);
  EXPECT_EQ(rel->transform().localPosition(), (Vec3{3, 1, 0}));
}

}  // namespace
}  // namespace platform
