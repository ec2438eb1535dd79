#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// The source of real time. The game uses the steady clock; tests and headless runs a simulated
// clock that moves by a fixed step once per frame.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;  // seconds
  // Called once before each frame; a simulated clock advances here.
  virtual void BeginFrame() {}
};

class SteadyClock final : public Clock {
 public:
  double Now() override;
};

class SimulatedClock final : public Clock {
 public:
  explicit SimulatedClock(double frame_time = 1.0 / 60.0) : step_(frame_time) {}
  double Now() override { return now_; }
  void BeginFrame() override { now_ += step_; }
  double step() const { return step_; }
  void SetStep(double step) { step_ = step; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double step_;
  double now_ = 0;
};

struct TimeState {
  double time = 0;            // scaled game seconds since start
  double unscaled_time = 0;   // unscaled, with the per-frame cap
  double realtime = 0;        // real seconds since start, uncapped
  double delta = 0;           // scaled frame time
  double unscaled_delta = 0;  // real frame time, capped at maximum_delta
  double time_scale = 1;
  double fixed_delta = 0.02;
  double fixed_time = 0;
  double maximum_delta = 1.0 / 3.0;
  int64_t frame_count = 0;
  int64_t fixed_step_count = 0;
  bool in_fixed_step = false;
};

// Static front over the current engine's time.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static double timeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static int64_t frameCount();
  static int64_t fixedStepCount();
  static bool inFixedTimeStep();
};

}  // namespace platform
