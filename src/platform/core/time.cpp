/*
 * Reads and adjusts the current engine's TimeState, looked up anew on each call, so the answers
 * follow whichever engine is current. The AsDouble getters keep the precision that the float ones
 * give up as time grows.
 */
#include "platform/core/time.h"

#include <chrono>

#include "platform/core/engine.h"

namespace platform {

double SteadyClock::Now() {
  using namespace std::chrono;
  // The clock's epoch is arbitrary, so only the difference between two readings means anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
TimeState& T() {
  return Engine::Current().time();
}
}  // namespace

float Time::deltaTime() {
  // In a fixed step callers get the step length, 0.02 by default, however long the frame took.
  return static_cast<float>(T().in_fixed_step ? T().fixed_delta : T().delta);
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(T().unscaled_delta);
}
float Time::time() {
  return static_cast<float>(T().time);
}
double Time::timeAsDouble() {
  return T().time;
}
float Time::unscaledTime() {
  return static_cast<float>(T().unscaled_time);
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(T().realtime);
}
double Time::realtimeSinceStartupAsDouble() {
  return T().realtime;
}
float Time::timeScale() {
  return static_cast<float>(T().time_scale);
}
void Time::SetTimeScale(float scale) {
  T().time_scale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
  return static_cast<float>(T().fixed_delta);
}
void Time::SetFixedDeltaTime(float step) {
  // Zero or a negative step is ignored and the old one stays.
  if (step > 0) T().fixed_delta = step;
}
int64_t Time::frameCount() {
  return T().frame_count;
}
int64_t Time::fixedStepCount() {
  return T().fixed_step_count;
}
bool Time::inFixedTimeStep() {
  return T().in_fixed_step;
}

}  // namespace platform
