/*
 * Puts a question between a tap on a button and its effect. Hold starts the asking and keeps the
 * button's pointer and scale; Update then animates the button and watches touches, pauses and the
 * clock until Stop ends the asking with Confirm or Cancel. The button pointer doubles as the
 * state: while it is null nothing is being asked, and Update merely clears an outdated swallow
 * flag.
 */
#include "game/round/ask_first.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/panels/pause_manager.h"
#include "game/audio/audio_controller.h"
#include "game/frame/input_manager.h"
#include "game/motion/calm_motion.h"
#include "game/round/playground_controller.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/input/colliders.h"
#include "platform/render/camera.h"

namespace game {

namespace {

constexpr float kGrowSeconds = 0.2f;
constexpr float kWobbleDegrees = 9.f;
constexpr float kWobblePerSecond = 2.f;  // slower than three times a second

bool DayRunning() {
  const PlaygroundController* round = PlaygroundController::Instance();
  return round && !round->IsGameOver();
}

}  // namespace

void AskFirst::Fields(platform::FieldVisitor& f) {
  f.Field("tick", tick);
  f.Field("voice", voice);
  f.Field("seconds", seconds);
  f.Field("grow", grow);
}

void AskFirst::Awake() {
  if (auto* t = tick.Get()) t->SetActive(false);
}

bool AskFirst::Hold(ButtonController& button) {
  // True tells the button that its press is held back. The flag is used up by one press, so the
  // next tap asks afresh.
  if (swallow_press_) {
    swallow_press_ = false;
    return true;
  }
  if (button_) {
    // Tapped again while asking: that is a "no" too.
    Stop(false);
    return true;
  }
  if (!DayRunning()) return false;
  button_ = &button;
  scale_ = button.transform().localScale();
  time_ = 0.f;
  if (auto* t = tick.Get()) t->SetActive(true);
  if (!voice.empty()) AudioController::PlaySound(voice, StreamGroup::FX, 1.f, false);
  button.Ask();
  return true;
}

bool AskFirst::OnObject(const platform::GameObject* go, platform::Vec2 point) const {
  if (!go) return false;
  const auto* collider = go->GetComponent<platform::Collider2D>();
  return collider && collider->OverlapPoint(point);
}

void AskFirst::Update() {
  if (!button_) {
    // A new gesture: whatever the last one did, its release has come and gone.
    if (swallow_press_ && platform::Input::touchCount() > 0 &&
        platform::Input::GetTouch(0).phase == platform::TouchPhase::Began)
      swallow_press_ = false;
    return;
  }
  if (framework::PauseManager::IsPaused() || !DayRunning()) {
    Stop(false);
    return;
  }
  const InputManager* input = InputManager::Instance();
  const platform::Camera* camera = platform::Camera::main();
  if (platform::Input::touchCount() > 0 && camera && !(input && input->IsListenerLocked())) {
    const platform::Touch touch = platform::Input::GetTouch(0);
    if (touch.phase == platform::TouchPhase::Began) {
      const platform::Vec3 w = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
      const platform::Vec2 point{w.x, w.y};
      if (OnObject(tick.Get(), point)) {
        Stop(true);
        return;
      }
      // Set before Stop clears button_: when the release of this same tap reaches Hold, nothing is
      // being asked any more, and without the flag Hold would start over.
      swallow_press_ = OnObject(gameObject(), point);
      Stop(false);
      return;
    }
  }
  time_ += platform::Time::deltaTime();
  if (time_ >= seconds) {
    Stop(false);
    return;
  }
  // Growth is linear over kGrowSeconds and then holds. With grow at 1.25, 0.1 s in gives 1 + 0.25
  // * 0.5 = 1.125 times the original x and y scale.
  const float g = 1.f + (grow - 1.f) * std::min(1.f, time_ / kGrowSeconds);
  button_->transform().SetLocalScale({scale_.x * g, scale_.y * g, scale_.z});
  // Calm motion: the button only grows, and stands straight while it asks.
  const float turn = 2.f * std::numbers::pi_v<float> * kWobblePerSecond * time_;
  // The first peak of 9 degrees comes at 0.125 s, where turn is pi / 2.
  const float degrees = CalmMotionOn() ? 0.f : kWobbleDegrees * std::sin(turn);
  button_->transform().SetLocalEulerAngles({0, 0, degrees});
}

void AskFirst::OnDisable() {
  if (button_) Stop(false);
}

void AskFirst::Stop(bool confirmed) {
  // Needs button_ to be set. It is cleared before Confirm or Cancel runs, so IsAsking is already
  // false inside them and an OnDisable they cause does not stop a second time.
  ButtonController* button = button_;
  button_ = nullptr;
  button->transform().SetLocalScale(scale_);
  button->transform().SetLocalEulerAngles({0, 0, 0});
  if (auto* t = tick.Get()) t->SetActive(false);
  if (!voice.empty()) AudioController::StopSound(voice, StreamGroup::FX);
  if (confirmed)
    button->Confirm();
  else
    button->Cancel();
}

}  // namespace game
