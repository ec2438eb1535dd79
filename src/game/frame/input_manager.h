#pragma once

#include <vector>

#include "game/frame/input_base.h"
#include "platform/core/handle.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class Collider2D;
}

namespace game {

// The scene's touch dispatcher: the first finger only; objects holding a gesture get its moves
// and release first, then every touchable object under the finger until one takes it.
class InputManager : public platform::Component {
  RC_COMPONENT(InputManager)
 public:
  static InputManager* Instance();

  int touchInputMask = -1;  // the physics layers that can be touched
  std::vector<platform::Handle<InputBase>> focused;
  platform::Vec2 touchPosition, prevTouchPosition, deltaPosition;
  bool lockTouchListener = false;
  // While set, only objects under it take touches: a panel that must be answered first.
  platform::Handle<platform::GameObject> modal_root;

  void Init();
  void Process();
  void Release();
  void SetFocus(InputBase* input);
  void RemoveFocus(InputBase* input);
  void ClearFocus() { focused.clear(); }
  bool HasFocusedObjects() const { return !focused.empty(); }
  void LockListener(bool lock) { lockTouchListener = lock; }
  bool IsListenerLocked() const { return lockTouchListener; }
  void OnlyUnder(platform::GameObject* root) { modal_root = root; }
  platform::Vec2 GetTouchPosition() const { return touchPosition; }
  platform::Vec2 GetDeltaPosition() const { return deltaPosition; }
  void CheckTouch(platform::TouchPhase phase, platform::Vec2 screen_position);
  static bool Touch(InputBase* input, platform::TouchPhase phase, platform::Vec2 point,
                    bool focus = false);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool UnderModalRoot(const platform::GameObject* go) const;
  std::vector<platform::Collider2D*> hits_;
  std::vector<platform::Handle<InputBase>> focused_copy_;
  std::vector<platform::Handle<platform::Collider2D>> hits_alive_;
};

// Takes every touch that reaches it, so nothing beneath it gets one (the banner's blocker).
class TouchBlocker : public InputBase {
  RC_COMPONENT(TouchBlocker)
 public:
  bool OnTouchDown(platform::Vec2) override { return true; }
  bool OnTouchUp(platform::Vec2) override { return true; }
  bool OnTouchMove(platform::Vec2) override { return true; }
  bool OnTouchExit(platform::Vec2) override { return true; }
};

}  // namespace game
