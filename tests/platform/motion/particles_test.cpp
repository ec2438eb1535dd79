/*
 * Checks how many particles an emitter makes, how they age, move and fade, and how they are drawn.
 * Tests configure an emitter, run frames of 1/60 s and compare its counters and particles with
 * values worked out from rate, lifetime and age. Randomness is removed by equal lifetime limits
 * and zero speed, except in the seed test, which compares whole runs. The emitters live in the
 * current engine, so a test that replaces the engine must create its emitter afterwards.
 */
#include "platform/motion/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/render/render_test_support.h"

namespace platform {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // Held by pointer so that a test can end this engine and start another.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(test::FixtureOptions());

  // A still emitter at the origin whose particles live `lifetime` seconds.
  ParticleEmitter* Emitter(float rate, float lifetime = 100.f, int max = 1000) {
    auto* e = GameObject::Create("smoke")->AddComponent<ParticleEmitter>();
    e->emissionRate = rate;
    e->lifetimeMin = e->lifetimeMax = lifetime;
    e->maxParticles = max;
    e->startSpeed = 0;
    return e;
  }
};

// `expected` is rate x seconds x time_scale, or rate x seconds when `unscaled` is set. 7.5 a
// second is 0.125 a frame, so fractions must carry over between frames to reach 30 in 4 s.
struct RateCase {
  const char* name;
  float rate;
  double seconds;
  bool unscaled;
  float time_scale;
  int expected;
};

TEST_F(ParticleTest, EmitsRateTimesTime) {
  const RateCase cases[] = {
      {"thirty a second", 30, 2, false, 1, 60},
      {"fewer than one a frame", 7.5f, 4, false, 1, 30},
      {"half speed", 30, 2, false, 0.5f, 30},
      {"scaled time stands still when paused", 30, 2, false, 0, 0},
      {"unscaled time runs while paused", 30, 2, true, 0, 60},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the old engine first; assignment alone would build the new one while the old was still
    // alive.
    engine.reset();
    engine = std::make_unique<Engine>(test::FixtureOptions());
    Time::SetTimeScale(c.time_scale);
    ParticleEmitter* e = Emitter(c.rate);
    e->useUnscaledTime = c.unscaled;
    engine->RunFrames(static_cast<int>(std::lround(c.seconds * 60)));
    EXPECT_NEAR(e->emittedCount(), c.expected, 1);
    // Particles live 100 s and the pool holds 1000, so none has died or been dropped.
    EXPECT_EQ(e->particleCount(), e->emittedCount());
  }
}

TEST_F(ParticleTest, ParticlesDieAtTheirLifetimeAndStopLetsTheLiveOnesFinish) {
  ParticleEmitter* e = Emitter(60, 0.5f);
  engine->RunFor(3);
  EXPECT_NEAR(e->particleCount(), 30, 1);  // rate x lifetime once steady
  for (const auto& p : e->particles())
    EXPECT_LT(p.age, p.lifetime);

  e->Stop();
  EXPECT_FALSE(e->isPlaying());
  const int64_t emitted = e->emittedCount();
  // The youngest particles have about 0.05 s of their 0.5 s left.
  engine->RunFrames(27);  // 0.45 s: the youngest are still alive
  EXPECT_GT(e->particleCount(), 0);
  EXPECT_LT(e->particleCount(), 30);
  EXPECT_TRUE(e->IsAlive());
  engine->RunFrames(4);  // past 0.5 s: all gone
  EXPECT_EQ(e->particleCount(), 0);
  EXPECT_FALSE(e->IsAlive());
  EXPECT_EQ(e->emittedCount(), emitted);

  e->Play();
  engine->RunFrames(6);
  // The count runs on across Stop and Play, so the births since Play are the difference: 6 frames
  // at one a frame.
  EXPECT_NEAR(e->emittedCount() - emitted, 6, 1);
}

TEST_F(ParticleTest, SizeAlphaAndMotionFollowTheParticlesLife) {
  ParticleEmitter* e = Emitter(60, 1.f);
  e->startSize = 1, e->endSize = 3;
  e->startAlpha = 0.8f, e->endAlpha = 0;
  e->startSpeed = 2;
  e->direction = {0, 5};  // rising; any length
  e->gravity = {1, 0};    // drifting right
  e->transform().SetLocalPosition({1, 2, 3});
  engine->RunFrame();
  // One frame at 60 a second bears one particle; stopping here keeps it the only one.
  e->Stop();
  ASSERT_EQ(e->particleCount(), 1);
  engine->RunFor(0.5);
  const ParticleEmitter::Particle& p = e->particles()[0];
  const float t = p.age;
  EXPECT_NEAR(t, 0.5f, 0.02f);
  // With a lifetime of 1 s the age is also the fraction of life: at 0.5 the size is 2 and the
  // alpha 0.4.
  EXPECT_NEAR(e->SizeOf(p), 1 + 2 * t, 1e-4f);
  EXPECT_NEAR(e->AlphaOf(p), 0.8f * (1 - t), 1e-4f);
  // Half of gravity times t squared: about 1.125 at 0.5 s. The tolerance is wider here as motion
  // is summed in frame steps.
  EXPECT_NEAR(p.position.x, 1 + 0.5f * t * t, 0.01f);
  // Speed 2 for 0.5 s rises by 1. Were the direction's length of 5 not normalized away, it would
  // rise by 5.
  EXPECT_NEAR(p.position.y, 2 + 2 * t, 1e-3f);
  EXPECT_EQ(p.position.z, 3);
  EXPECT_NEAR(p.velocity.x, t, 1e-3f);
}

// Everything the emitter decides for itself, frame by frame.
std::vector<float> Smoke(uint64_t engine_seed, uint32_t emitter_seed) {
  auto options = test::FixtureOptions();
  options.seed = engine_seed;
  Engine engine(std::move(options));
  auto* e = GameObject::Create("smoke")->AddComponent<ParticleEmitter>();
  // A seed of 0 leaves the choice to the engine's seed; another value replaces it.
  e->seed = emitter_seed;
  e->emissionRate = 20;
  e->lifetimeMin = 0.5f, e->lifetimeMax = 2;
  e->spreadAngle = 30;
  e->radius = 0.2f;
  std::vector<float> out;
  for (int frame = 0; frame < 90; ++frame) {
    engine.RunFrame();
    for (const auto& p : e->particles()) {
      // Recorded each frame for each particle, so two runs match only if births, order and paths
      // all agree.
      out.insert(out.end(), {p.position.x, p.position.y, p.lifetime});
      // Within the cone about straight up.
      EXPECT_LE(std::abs(std::atan2(p.velocity.x, p.velocity.y)), 30.f * 3.1416f / 180.f);
      EXPECT_GE(p.lifetime, 0.5f);
      EXPECT_LE(p.lifetime, 2.f);
    }
  }
  return out;
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  // Smoke builds an engine of its own, so the fixture's must be gone first.
  engine.reset();
  const std::vector<float> a = Smoke(7, 0), b = Smoke(7, 0);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Smoke(8, 0));
  // An emitter's own seed wins over the engine's.
  EXPECT_EQ(Smoke(1, 42), Smoke(2, 42));
}

TEST_F(ParticleTest, PoolLimitsTheLiveParticlesWithoutGrowing) {
  ParticleEmitter* e = Emitter(100, 10.f, 5);
  engine->RunFrame();
  const ParticleEmitter::Particle* pool = e->particles().data();
  // At 100 a second the 5 places fill within a few frames, and with a 10 s life none comes free.
  engine->RunFor(1);
  EXPECT_EQ(e->particleCount(), 5);
  EXPECT_EQ(e->emittedCount(), 5);  // births beyond the pool are dropped
  // The same address means the storage was not reallocated.
  EXPECT_EQ(e->particles().data(), pool);
}

TEST(ParticleDrawing, DrawsSpriteQuadsFadedByAlpha) {
  test::RenderFixture f;
  auto* e = GameObject::Create("smoke")->AddComponent<ParticleEmitter>();
  e->startSpeed = 0;
  e->emissionRate = 60;
  e->lifetimeMin = e->lifetimeMax = 10;
  // A quad of side 2 about the origin reaches from -1 to 1, so 0.5 is inside and 1.5 outside.
  e->startSize = e->endSize = 2;
  e->sprite = AssetRef<Sprite>(f.Solid(test::kRed));
  f.Frame();
  f.Frame();
  EXPECT_TRUE(test::SameColor(f.At({0.5f, 0.5f, 0}), test::kRed));
  EXPECT_TRUE(test::SameColor(f.At({1.5f, 0, 0}), test::kBlack));
  EXPECT_NEAR(e->bounds().size.x, 2, 1e-4f);

  // Removes the opaque particles, which would hide the fade.
  e->Clear();
  e->startAlpha = e->endAlpha = 0.5f;
  e->Play();
  // Just one frame, for one new particle: half red over black is 0.5, while a second quad on top
  // would raise it to 0.75.
  f.Frame();
  EXPECT_TRUE(test::SameColor(f.At({0, 0, 0}), {0.5f, 0, 0, 1}, 0.05f));
}

}  // namespace
}  // namespace platform
