#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/object.h"

namespace platform {

class Canvas;
class Graphic;

// A UI element under a screen point.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vec2 screenPosition;
  int sortingOrder = 0;
  bool isValid() const { return gameObject != nullptr; }
};

// One pointer (a finger or the mouse) as the UI handlers see it.
class PointerEventData {
 public:
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin at the bottom left
  Vec2 delta;          // since the previous event of this pointer
  Vec2 pressPosition;  // where it went down
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  // The object that took the press (its down handler, else its click handler).
  GameObject* pointerPress() const { return press_.Get(); }
  // What the raycast hit when the pointer went down.
  GameObject* rawPointerPress() const { return raw_press_.Get(); }
  GameObject* pointerClick() const { return click_.Get(); }
  GameObject* pointerDrag() const { return drag_.Get(); }

 private:
  friend class EventSystem;
  Handle<GameObject> press_, raw_press_, click_, drag_;
};

// Handler interfaces: a component that implements one receives the event when the pointer's
// target is its object or a child without a handler of its own.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent on press to what would be dragged, before the drag threshold is reached.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Finding and calling handlers along the hierarchy.
class ExecuteEvents {
 public:
  // `go` or its nearest ancestor (active) with an enabled component implementing H, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
      if (CanHandle<H>(g)) return g;
    return nullptr;
  }
  template <class H>
  static bool CanHandle(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }
  // Calls `fn(handler)` on every enabled H of `go`; a handler that throws is logged.
  template <class H, class Fn>
  static bool Execute(GameObject* go, Fn&& fn) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    // By index: a handler may add components.
    for (size_t i = 0; i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      auto* h = dynamic_cast<H*>(c);
      if (!h || !c->isActiveAndEnabled()) continue;
      any = true;
      GuardCall(c, [&] { fn(*h); });
    }
    return any;
  }
  // Execute on the nearest object that handles H; returns that object.
  template <class H, class Fn>
  static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
  }

 private:
  static void GuardCall(Component* c, const std::function<void()>& fn);
};

// The UI event dispatcher: turns pointer presses, moves and releases into handler calls on the
// topmost UI element under the pointer. The first enabled one is current.
class EventSystem : public Component {
  RC_COMPONENT(EventSystem)
 public:
  int pixelDragThreshold = 10;
  void Fields(FieldVisitor& f) override;

  static EventSystem* current();
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  // Whether that pointer went down on a UI element and is still down (or came up this frame):
  // the world's touch handling leaves such touches alone.
  bool IsPointerOverGameObject(int pointer_id);
  // Any pointer.
  bool IsPointerOverGameObject();

  // One pointer event in screen pixels; the input module feeds touches through here.
  void ProcessPointer(int pointer_id, TouchAction action, Vec2 position);
  // The topmost UI raycast target under a screen point.
  static bool Raycast(Vec2 screen, RaycastResult& hit);
  static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& hits);

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
    bool over_ui = false;
    bool from_input = false;
    int64_t released_frame = -1;
  };
  // Reads the input module's touches once per frame, whichever asks first.
  void ProcessInputThisFrame();
  void Dispatch(Pointer& p, TouchAction action, Vec2 position);
  Pointer* Find(int id);
  Pointer& FindOrAdd(int id);

  Handle<GameObject> selected_;
  std::vector<Pointer> pointers_;
  int64_t processed_frame_ = -1;
};

// Feeds the frame's touches (the mouse is touch 0) to the event system on its object.
class StandaloneInputModule : public Component {
  RC_COMPONENT(StandaloneInputModule)
 public:
  bool forceModuleActive = false;
  void Fields(FieldVisitor& f) override;
};

}  // namespace platform
