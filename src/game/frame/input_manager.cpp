#include "game/frame/input_manager.h"

#include "framework/panels/pause_manager.h"
#include "game/frame/scene_instance.h"
#include "platform/core/scene_file.h"
#include "platform/input/colliders.h"
#include "platform/input/physics2d.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"

namespace game {

using platform::TouchPhase;
using platform::Vec2;

namespace {

// The screen point (depth 0) in world units through the main camera; the point itself when the
// scene has no camera.
Vec2 ToWorld(Vec2 screen) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return screen;
  const platform::Vec3 p = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {p.x, p.y};
}

}  // namespace

InputManager* InputManager::Instance() {
  return LiveInstance<InputManager>();
}

void InputManager::Fields(platform::FieldVisitor& f) {
  f.Field("touchInputMask", touchInputMask);
}

void InputManager::Awake() {
  RegisterInstance(this);
  Init();
}

void InputManager::OnDestroy() {
  UnregisterInstance(this);
}

void InputManager::Update() {
  if (!framework::PauseManager::IsPaused()) Process();
}

void InputManager::Init() {
  focused.clear();
  modal_root = nullptr;
  touchPosition = prevTouchPosition = deltaPosition = {};
  lockTouchListener = false;
}

void InputManager::Release() {
  focused.clear();
  modal_root = nullptr;
  lockTouchListener = false;
}

void InputManager::SetFocus(InputBase* input) {
  focused.emplace_back(input);
}

void InputManager::RemoveFocus(InputBase* input) {
  for (auto it = focused.begin(); it != focused.end(); ++it) {
    if (it->Get() == input) {
      focused.erase(it);
      return;
    }
  }
}

void InputManager::Process() {
  prevTouchPosition = touchPosition;
  if (lockTouchListener) return;
  // Further fingers are never looked at.
  const bool touching = platform::Input::touchCount() > 0;
  if (touching) {
    const platform::Touch touch = platform::Input::GetTouch(0);
    // A touch that went down on the UI (a panel, its dimming, the language list) belongs to
    // the UI: nothing in the world behind it reacts.
    if (auto* ui = platform::EventSystem::current();
        ui && ui->IsPointerOverGameObject(touch.fingerId)) {
      deltaPosition = touchPosition - prevTouchPosition;
      return;
    }
    const Vec2 point = ToWorld(touch.position);
    if (touch.phase != TouchPhase::Began) {
      // Backwards, so a handler may remove itself; a copy, so it may add too. The copy's
      // storage is kept (taken, so a nested call cannot share it): a held finger allocates
      // nothing frame after frame.
      std::vector<platform::Handle<InputBase>> list = std::move(focused_copy_);
      list.assign(focused.begin(), focused.end());
      for (size_t i = list.size(); i-- > 0;)
        Touch(list[i].Get(), touch.phase, point, true);
      focused_copy_ = std::move(list);
    }
    CheckTouch(touch.phase, touch.position);
    touchPosition = point;
    if (touch.phase == TouchPhase::Began) prevTouchPosition = touchPosition;
  }
  deltaPosition = touchPosition - prevTouchPosition;
}

bool InputManager::UnderModalRoot(const platform::GameObject* go) const {
  const platform::GameObject* root = modal_root.Get();
  if (!root) return true;
  for (; go; go = go->parent())
    if (go == root) return true;
  return false;
}

void InputManager::CheckTouch(TouchPhase phase, Vec2 screen_position) {
  const Vec2 point = ToWorld(screen_position);
  platform::Physics2D::OverlapPointAll(point, hits_, touchInputMask);
  // Handlers may query or change colliders: walk handles, in storage kept as above.
  std::vector<platform::Handle<platform::Collider2D>> alive = std::move(hits_alive_);
  alive.assign(hits_.begin(), hits_.end());
  for (const auto& hit : alive) {
    platform::Collider2D* collider = hit.Get();
    if (!collider) continue;
    InputBase* input = collider->gameObject()->GetComponent<InputBase>();
    if (!UnderModalRoot(collider->gameObject())) continue;
    if (input && Touch(input, phase, point)) break;
  }
  hits_alive_ = std::move(alive);
}

bool InputManager::Touch(InputBase* input, TouchPhase phase, Vec2 point, bool focus) {
  if (!input || input->focus != focus) return false;
  switch (phase) {
    case TouchPhase::Began:
      return input->OnTouchDown(point);
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      return input->OnTouchMove(point);
    case TouchPhase::Ended:
      return input->OnTouchUp(point);
    case TouchPhase::Canceled:
      return input->OnTouchExit(point);
  }
  return false;
}

}  // namespace game
