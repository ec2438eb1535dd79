/*
 * Tests how guests and waiters are moved, how the tween queue is emptied, and how the pulsation
 * effect repeats. Movement calls return tweens, whose durations are checked directly or whose
 * completion is awaited by running the engine. The pulsation tests reuse the same engine fixture
 * and add an element and an effect to it. QVirtual's active count is the shared measure of whether
 * anything is still running.
 */
#include <gtest/gtest.h>

#include "game/motion/movement_controller.h"
#include "game/motion/q_virtual.h"
#include "game/motion/transform_pulsation_effect.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

class MovementTest : public ::testing::Test {
 protected:
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.persistent_prefs = false;
    // A fixed seed repeats the engine's random draws from run to run.
    o.seed = 3;
    return o;
  }
  platform::Engine engine{Options()};
};

TEST_F(MovementTest, DurationsFollowTheSpeeds) {
  GameObject* customer = GameObject::Create("Customer");
  GameObject* waiter = GameObject::Create("Waiter");
  // Three units away, at 0.4 s a unit; z does not count.
  EXPECT_NEAR(MovementController::CustomerMovement(customer, {3, 0, 5}).Duration(), 1.2f, 1e-5f);
  // The route is 1 + 2 = 3 units long, the step in z being ignored. That gives 0.3 s at the
  // waiter's 0.1 s a unit and 1.2 s at the customer's 0.4 s.
  const std::vector<Vec3> route = {{0, 0, 0}, {1, 0, 0}, {1, 2, 9}};
  EXPECT_NEAR(MovementController::WaiterMovement(waiter, route).Duration(), 0.3f, 1e-5f);
  EXPECT_NEAR(MovementController::CustomerMovementPath(customer, route).Duration(), 1.2f, 1e-5f);
  // The setter names no waiter, so the speed is shared and the 0.3 s check has to come before this
  // call. At 400 a unit takes 0.05 s, and three units 0.15 s.
  MovementController::SetWaiterMovespeed(400);
  EXPECT_FLOAT_EQ(MovementController::waiter_movespeed_opt(), 0.05f);
  EXPECT_NEAR(MovementController::WaiterMovement(waiter, route).Duration(), 0.15f, 1e-5f);
}

TEST_F(MovementTest, OnePointRouteCompletesAtOnce) {
  GameObject* waiter = GameObject::Create("Waiter");
  bool done = false;
  // A single point leaves no distance to cover, yet the callback must still fire, or code waiting
  // for the arrival would never go on.
  MovementController::WaiterMovement(waiter, {{4, 4, 0}}).OnComplete([&] { done = true; });
  engine.RunFrame();
  EXPECT_TRUE(done);
}

TEST_F(MovementTest, CustomerArrivesAtThePointOnTime) {
  GameObject* customer = GameObject::Create("Customer");
  bool done = false;
  MovementController::CustomerMovement(customer, {3, 0, 2}).OnComplete([&] { done = true; });
  // The trip takes 1.2 s, so the checks at 1.1 s and 1.25 s bracket the arrival.
  engine.RunFor(1.1);
  EXPECT_FALSE(done);
  EXPECT_LT(customer->transform().position().x, 3.f);
  engine.RunFor(0.15);
  EXPECT_TRUE(done);
  const Vec3 p = customer->transform().position();
  EXPECT_NEAR(p.x, 3.f, 1e-4f);
  // Depth is left out of the duration but is still carried to the target.
  EXPECT_NEAR(p.z, 2.f, 1e-4f);
}

TEST_F(MovementTest, QueueKillsWhatIsStillRunning) {
  GameObject* a = GameObject::Create("A");
  bool called = false;
  platform::Tween move = QVirtual::DoMove(a->transform(), {5, 0, 0}, 1.f);
  QVirtual::DelayedCall(0.5f, [&] { called = true; });
  QVirtual::DoLocalMoveX(a->transform(), 2.f, 1.f);
  // The delayed call counts as an active entry just like the two moves.
  EXPECT_EQ(QVirtual::ActiveCount(), 3);
  QVirtual::KillTween(move);
  QVirtual::KillTween(move);  // gone already: ignored
  QVirtual::KillAll();
  EXPECT_EQ(QVirtual::ActiveCount(), 0);
  engine.RunFor(1.0);
  EXPECT_FALSE(called);
  // No frame ran before the kill, so the object must still be at its start: killing does not jump
  // to the end value.
  EXPECT_FLOAT_EQ(a->transform().position().x, 0.f);
}

class PulsationTest : public MovementTest {
 protected:
  TransformPulsationEffect* MakeEffect(int loops, float min_delay, float max_delay) {
    GameObject* element = GameObject::Create("Element");
    auto* rect = platform::RectTransform::Of(element);
    // A start scale other than 1 shows that the pulse is relative to what it finds, and the
    // different z shows that depth is left alone.
    element->transform().SetLocalScale({2, 2, 1});
    // Built inactive so the fields are in before Awake, as a scene file would.
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    auto* effect = holder->AddComponent<TransformPulsationEffect>();
    effect->targetRectTransform = rect;
    effect->pulsationLoops = loops;
    effect->delayRangeMin = min_delay;
    effect->delayRangeMax = max_delay;
    holder->SetActive(true);
    element_ = element;
    return effect;
  }
  GameObject* element_ = nullptr;
};

TEST_F(PulsationTest, TwoLoopsLastOnePointSixSecondsAndOverlapTheNext) {
  // Equal limits fix the random delay at 1 s. The first pulse starts at 1 s and lasts two loops of
  // 0.8 s, until 2.6 s. The second starts at 2 s, so at 2.05 s both are active.
  TransformPulsationEffect* effect = MakeEffect(2, 1, 1);
  engine.RunFor(1.05);
  platform::Sequence first = effect->pulsationSequence();
  ASSERT_TRUE(first.IsActive());
  EXPECT_NEAR(first.Duration(), 1.6f, 1e-5f);
  // Shrinking first: below the start scale, z untouched.
  EXPECT_LT(element_->transform().localScale().x, 2.f);
  EXPECT_FLOAT_EQ(element_->transform().localScale().z, 1.f);
  // The next one starts a second after the first started, while the first still runs.
  engine.RunFor(1.0);
  EXPECT_TRUE(first.IsActive());
  EXPECT_FALSE(effect->pulsationSequence() == first);
  EXPECT_TRUE(effect->pulsationSequence().IsActive());
}

TEST_F(PulsationTest, PulsesOnRealTimeAndStopsWithItsComponent) {
  TransformPulsationEffect* effect = MakeEffect(1, 0.5f, 0.5f);
  // With game time stopped, a pulse that still begins after 0.5 s must be counting real time.
  platform::Time::SetTimeScale(0);
  engine.RunFor(0.6);
  ASSERT_TRUE(effect->pulsationSequence().IsActive());
  platform::Time::SetTimeScale(1);
  platform::Object::Destroy(effect->gameObject());
  engine.RunFor(3.0);  // no further pulsation, no touch of the destroyed component
  EXPECT_EQ(QVirtual::ActiveCount(), 0);
}

}  // namespace
}  // namespace game
