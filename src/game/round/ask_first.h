#pragma once

#include <string>

#include "game/frame/button_controller.h"
#include "game/frame/input_base.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace game {

// Holds back a cafe button that would throw the running day away: the first tap makes the
// button grow and wobble (with calm motion only grow), shows a big tick beside it and says what the
// button will do; a tap on the tick goes on, anything else (another tap, a pause, `seconds` running
// out) drops it. Once the day is over the button acts at once.
class AskFirst : public PressGate {
  RC_COMPONENT(AskFirst)
 public:
  platform::Handle<platform::GameObject> tick;  // hidden until the button asks
  std::string voice;                            // what the button will do, spoken
  float seconds = 3.f;
  float grow = 1.25f;

  bool Hold(ButtonController& button) override;
  bool IsAsking() const { return button_ != nullptr; }

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Stop(bool confirmed);
  bool OnObject(const platform::GameObject* go, platform::Vec2 point) const;

  ButtonController* button_ = nullptr;  // the button asking, while it asks
  platform::Vec3 scale_{1, 1, 1};       // the button's own, restored after
  float time_ = 0.f;
  // A tap on the button itself cancels when it lands; its release must not ask again.
  bool swallow_press_ = false;
};

// The tick's touch area: it keeps the "yes" from reaching a guest or a table below it (the
// asking button hears the tap itself).
class AskFirstTick : public InputBase {
  RC_COMPONENT(AskFirstTick)
 public:
  bool OnTouchDown(platform::Vec2) override { return true; }
};

}  // namespace game
