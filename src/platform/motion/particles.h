#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/random.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

namespace platform {

// Emits sprite particles from its object's position: puffs that fly off in a cone, fall or
// rise with gravity, and grow and fade over their life. Particles live in world space, so a
// moving emitter leaves a trail. The pool holds `maxParticles`, made once: a running emitter
// allocates nothing per frame.
class ParticleEmitter : public Drawable {
  RC_COMPONENT(ParticleEmitter)
 public:
  struct Particle {
    Vec3 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
  };

  bool playOnAwake = true;
  float emissionRate = 10;  // particles per second
  float lifetimeMin = 1, lifetimeMax = 1;
  float startSpeed = 1;              // world units per second
  Vec2 direction{0, 1};              // of the cone's axis; need not be unit length
  float spreadAngle = 0;             // degrees either side of the direction
  float radius = 0;                  // particles start anywhere within this circle
  Vec2 gravity;                      // world units per second squared
  float startSize = 1, endSize = 1;  // world width of a particle at birth and at death
  float startAlpha = 1, endAlpha = 1;
  Color color;
  AssetRef<Sprite> sprite;  // none: plain squares of the colour
  int maxParticles = 100;
  bool useUnscaledTime = false;
  uint32_t seed = 0;  // 0: a seed drawn from the engine's random source when it wakes

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Stops and removes every live particle.
  void Clear();
  bool isPlaying() const { return playing_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return playing_ || count_ > 0; }

  // Advances the simulation; Update calls it with the frame time.
  void Simulate(float dt);

  int particleCount() const { return count_; }
  // Total particles born since it woke.
  int64_t emittedCount() const { return emitted_; }
  std::span<const Particle> particles() const { return {pool_.data(), size_t(count_)}; }
  // A particle's life so far, 0 at birth and 1 at death.
  static float LifeFraction(const Particle& p) { return p.lifetime > 0 ? p.age / p.lifetime : 1; }
  float SizeOf(const Particle& p) const;
  float AlphaOf(const Particle& p) const;

  Bounds bounds() const override;
  void Draw(Renderer& renderer, const CameraView& view) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void EnsurePool();
  void Emit(float age);

  std::vector<Particle> pool_;  // live ones first; [count_, size) is free
  int count_ = 0;
  int64_t emitted_ = 0;
  float pending_ = 0;  // fractional particles owed by the emission rate
  bool playing_ = false;
  RandomSource random_;
  uint32_t drawn_seed_ = 0;
  bool seeded_ = false;
};

}  // namespace platform
