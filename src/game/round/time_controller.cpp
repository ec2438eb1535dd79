/*
 * Keeps the day's time and shows it on the wall clock. Init sets the length and starts at zero;
 * Process then adds the frame time, holds the timer at the end of the day and announces "over"
 * once. Both hands are derived from the timer rather than advanced on their own, so a new day
 * length moves them at once.
 */
#include "game/round/time_controller.h"

#include <cmath>
#include <string>

#include "framework/runtime/kry_debug.h"
#include "game/frame/scene_instance.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"

namespace game {

namespace {

void Notify(std::string_view event, const TimeController& clock) {
  if (auto& events = platform::Events(); events.Listening<ClockEvent>())
    events.Emit(ClockEvent{event, clock});
}

void TurnAboutZ(platform::GameObject* hand, float degrees) {
  if (!hand) return;
  platform::Vec3 e = hand->transform().localEulerAngles();
  e.z = degrees;
  hand->transform().SetLocalEulerAngles(e);
}

}  // namespace

TimeController* TimeController::Instance() {
  return LiveInstance<TimeController>();
}

void TimeController::Fields(platform::FieldVisitor& f) {
  f.Field("minutes_arrow", minutes_arrow);
  f.Field("hours_arrow", hours_arrow);
}

void TimeController::Awake() {
  RegisterInstanceUnlessLive(this);
}

void TimeController::OnDestroy() {
  UnregisterInstance(this);
}

void TimeController::SetRoundTime(int multyplier) {
  // A negative count can only come from a damaged store; it would end the day before it began.
  if (multyplier < 0) {
    framework::KRYDebugExtensions::Warning(
        framework::KRYDebug::Game,
        "TimeController: " + std::to_string(multyplier) + " failures read as 0");
    multyplier = 0;
  }
  // Two earlier failures give 120 + 2 * 15 = 150 s, and so a clock hour of 150 / 12 = 12.5 s.
  round_time = standart_round_time + standart_round_time_adder * static_cast<float>(multyplier);
  time_for_hour = round_time * round_hours;
}

void TimeController::Init(int multyplier) {
  platform::Time::SetTimeScale(1.f);
  timer = 0;
  is_over = false;
  SetRoundTime(multyplier);
  UpdateArrows();
  Notify("start", *this);
}

// Counts from the standard length, not the current one: calling it twice with 1 gives 135 s both
// times.
void TimeController::IncreaseRoundTime(int multyplier) {
  SetRoundTime(multyplier);
  UpdateArrows();
}

void TimeController::Process() {
  timer += platform::Time::deltaTime();
  if (timer >= round_time) {
    // Read before is_over is set, so later calls do not announce the end again.
    const bool was_over = is_over;
    is_over = true;
    timer = round_time;
    if (!was_over) Notify("over", *this);
  }
  UpdateArrows();
}

// At 25 s of a 120 s day an hour lasts 10 s, so h is 2.5: the minute hand stands at -180 degrees
// and the hour hand at 15.
void TimeController::UpdateArrows() {
  const float h = timer * (1.f / time_for_hour);  // clock hours elapsed, 0 ... 12
  // One clockwise turn of the minute hand per clock hour, the hour hand from 90 degrees once
  // round over the day.
  TurnAboutZ(minutes_arrow.Get(), -360.f * (timer - time_for_hour * std::trunc(h)) / time_for_hour);
  TurnAboutZ(hours_arrow.Get(), 90.f - 30.f * h);
}

}  // namespace game
