#pragma once

#include <functional>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace game {

// The day's clock: measures the day against its length and turns the two hands of the wall
// clock through twelve hours.
class TimeController : public platform::Component {
  RC_COMPONENT(TimeController)
 public:
  static constexpr float standart_round_time = 120.0f;
  static constexpr float standart_round_time_adder = 15.0f;
  static constexpr float round_hours = 1.0f / 12.0f;

  // The live instance; a later one does not replace it.
  static TimeController* Instance();

  float timer = 0;  // seconds of the day elapsed, 0 ... round_time
  float round_time = standart_round_time;
  float time_for_hour = standart_round_time * round_hours;
  bool is_over = false;
  platform::Handle<platform::GameObject> minutes_arrow;
  platform::Handle<platform::GameObject> hours_arrow;

  // A day of 120 s plus 15 s per earlier failure of it; the time scale back to 1.
  void Init(int multyplier = 0);
  void Process();
  // Lengthens (or shortens) the day without touching the time already gone by.
  void IncreaseRoundTime(int multyplier = 1);
  void UpdateArrows();
  bool IsDayOver() const { return is_over; }

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetRoundTime(int multyplier);
};

// "start" from Init and "over" when the day runs out (for the trace).
struct ClockEvent {
  std::string_view event;
  const TimeController& clock;
};

}  // namespace game
