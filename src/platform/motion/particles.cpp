/*
 * Simulates and draws a pool of sprite particles. A step ages and moves the live ones, then turns
 * the emission rate into whole births, each started at the age it would have by the end of the
 * step. Live particles fill the front of the pool, below count_, and simulation, bounds and
 * drawing walk just that range. Size and alpha are not stored but worked out from age when needed.
 * The random source is seeded at the first step, so a seed set later has no effect.
 */
#include "platform/motion/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace platform {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

void ParticleEmitter::Fields(FieldVisitor& f) {
  Drawable::Fields(f);
  f.Field("playOnAwake", playOnAwake);
  f.Field("emissionRate", emissionRate);
  f.Field("lifetimeMin", lifetimeMin);
  f.Field("lifetimeMax", lifetimeMax);
  f.Field("startSpeed", startSpeed);
  f.Field("direction", direction);
  f.Field("spreadAngle", spreadAngle);
  f.Field("radius", radius);
  f.Field("gravity", gravity);
  f.Field("startSize", startSize);
  f.Field("endSize", endSize);
  f.Field("startAlpha", startAlpha);
  f.Field("endAlpha", endAlpha);
  f.Field("color", color);
  f.Field("sprite", sprite);
  f.Field("maxParticles", maxParticles);
  f.Field("useUnscaledTime", useUnscaledTime);
  f.Field("seed", seed);
}

void ParticleEmitter::Awake() {
  // Drawn now so the engine's sequence does not depend on when the first frame runs; used at
  // the first step, after the fields (the emitter's own seed among them) are set.
  drawn_seed_ = Engine::Current().random().NextU32();
  EnsurePool();
  if (playOnAwake) Play();
}

void ParticleEmitter::Update() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleEmitter::Play() {
  // The fraction owed is cleared only when starting from a stop, so Play on a running emitter does
  // not disturb its rhythm.
  if (!playing_) pending_ = 0;
  playing_ = true;
}

void ParticleEmitter::Stop() {
  playing_ = false;
}

void ParticleEmitter::Clear() {
  Stop();
  count_ = 0;
}

void ParticleEmitter::EnsurePool() {
  // A changed maxParticles takes effect at the next step, and a negative one counts as 0.
  // Shrinking cuts off the particles past the new end, so count_ must come down with it.
  const size_t want = static_cast<size_t>(std::max(0, maxParticles));
  if (pool_.size() == want) return;
  pool_.resize(want);
  count_ = std::min(count_, static_cast<int>(want));
}

void ParticleEmitter::Simulate(float dt) {
  if (dt < 0) dt = 0;
  if (!seeded_) {
    random_.Seed(seed != 0 ? seed : drawn_seed_);
    seeded_ = true;
  }
  EnsurePool();
  // Age and move the living; the dead are swapped out so the live ones stay packed.
  for (int i = 0; i < count_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays where it is: the particle moved here from the end has not been aged in this step
      // yet.
      p = pool_[--count_];
      continue;
    }
    // Velocity changes first, so the move below already uses the new one. Depth (z) stays as it
    // was at birth.
    p.velocity = p.velocity + gravity * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
    ++i;
  }
  if (!playing_ || emissionRate <= 0) return;
  // With a rate of 10 and dt of 0.25, pending_ goes from 0 to 2.5: two births, aged 0.15 s and
  // 0.05 s, and 0.5 is carried to the next step.
  pending_ += emissionRate * dt;
  // Each birth happened part way through the step; it starts that much older.
  for (int m = 1; m <= static_cast<int>(pending_); ++m)
    if (count_ < static_cast<int>(pool_.size())) Emit((pending_ - m) / emissionRate);
  pending_ -= std::floor(pending_);  // births beyond the pool are dropped, not owed
}

void ParticleEmitter::Emit(float age) {
  // The caller has checked that a slot is free. count_ rises only at the end, so the early return
  // below, for a particle that would already be dead, leaves the slot free and the birth
  // uncounted.
  Particle& p = pool_[count_];
  p.lifetime = random_.Range(lifetimeMin, lifetimeMax);
  if (age >= p.lifetime) return;
  const Vec3 origin = transform().position();
  Vec2 offset;
  if (radius > 0) {
    const float a = random_.Range(0.f, 360.f) * kDegToRad;
    // The square root spreads the starts evenly over the circle's area; a plain random radius
    // would crowd the centre.
    const float r = radius * std::sqrt(random_.Value());
    offset = {std::cos(a) * r, std::sin(a) * r};
  }
  const float len = std::hypot(direction.x, direction.y);
  // A zero direction has no angle to turn from, so it falls back to straight up.
  const Vec2 axis = len > 0 ? Vec2{direction.x / len, direction.y / len} : Vec2{0, 1};
  const float turn = random_.Range(-spreadAngle, spreadAngle) * kDegToRad;
  const float c = std::cos(turn), s = std::sin(turn);
  const Vec2 v{(axis.x * c - axis.y * s) * startSpeed, (axis.x * s + axis.y * c) * startSpeed};
  p.age = age;
  p.velocity = v + gravity * age;
  p.position = {origin.x + offset.x + v.x * age + 0.5f * gravity.x * age * age,
                origin.y + offset.y + v.y * age + 0.5f * gravity.y * age * age, origin.z};
  ++count_;
  ++emitted_;
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  const float t = std::clamp(LifeFraction(p), 0.f, 1.f);
  return startSize + (endSize - startSize) * t;
}

float ParticleEmitter::AlphaOf(const Particle& p) const {
  const float t = std::clamp(LifeFraction(p), 0.f, 1.f);
  return startAlpha + (endAlpha - startAlpha) * t;
}

Bounds ParticleEmitter::bounds() const {
  if (count_ == 0) return {transform().position(), {}};
  Vec3 lo = pool_[0].position, hi = lo;
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[i];
    const float h = SizeOf(p) * 0.5f;
    lo.x = std::min(lo.x, p.position.x - h), hi.x = std::max(hi.x, p.position.x + h);
    lo.y = std::min(lo.y, p.position.y - h), hi.y = std::max(hi.y, p.position.y + h);
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

void ParticleEmitter::Draw(Renderer& renderer, const CameraView& view) {
  if (count_ == 0) return;
  Sprite* art = sprite.Get();
  const Vec2 art_size = art ? art->size() : Vec2{1, 1};
  // Size is the width; the height follows the art's shape. Art of 2 by 1 gives 0.5, so a particle
  // 3 wide is 1.5 high.
  const float aspect = art_size.x > 0 ? art_size.y / art_size.x : 1;
  static constexpr Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[i];
    Color tint = color;
    tint.a *= AlphaOf(p);
    const float w = SizeOf(p);
    if (tint.a <= 0 || w <= 0) continue;
    const float hw = w * 0.5f, hh = w * aspect * 0.5f;
    const Vec3& c = p.position;
    const Vec2 px[4] = {
        view.ToPixels({c.x - hw, c.y + hh, c.z}), view.ToPixels({c.x + hw, c.y + hh, c.z}),
        view.ToPixels({c.x + hw, c.y - hh, c.z}), view.ToPixels({c.x - hw, c.y - hh, c.z})};
    // Corner 0 is the top left and corner 2 the bottom right, in pixels with y growing downwards,
    // so these four tests find quads wholly outside the view.
    if (px[1].x < 0 || px[2].y < 0 || px[0].x > view.width || px[0].y > view.height) continue;
    if (!art) {
      renderer.FillQuad(px, tint);
      continue;
    }
    // Particles change size all the time: their art is rasterized in density steps, not at
    // every size they pass through.
    const float step = Sprite::StepScale(Sprite::DensityStep(art_size.x > 0 ? w / art_size.x : 1));
    const Texture* texture = art->TextureFor(view.ppu * step);
    if (texture) renderer.DrawQuad(texture, px, kUv, tint);
  }
}

}  // namespace platform
