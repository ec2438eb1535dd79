/*
 * Turns touches into pointer events for UI components. ProcessInputThisFrame does the work once
 * per frame, at the first call from Update, a pointer query or ProcessPointer: it forgets pointers
 * released in earlier frames, then passes each changed touch to Dispatch. Dispatch keeps a record
 * per pointer from press to release and decides which objects receive the press, drag and click,
 * using raycasts against the canvases. Only the current system, the one enabled longest in the
 * shared registry, reads touches.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_registry.h"

namespace platform {

namespace {
// Handlers may press more pointers while one is dispatched; the list never moves under them.
constexpr size_t kMaxPointers = 32;
}  // namespace

void ExecuteEvents::GuardCall(Component* c, const std::function<void()>& fn) {
  Engine::Current().Guard(c, "UI event", fn);
}

// ---------------------------------------------------------------------------------------------
// EventSystem

void EventSystem::Fields(FieldVisitor& f) {
  f.Field("pixelDragThreshold", pixelDragThreshold);
}

void EventSystem::OnEnable() {
  pointers_.reserve(kMaxPointers);
  // Joining at the back leaves the system idle until those enabled before it are gone, since
  // current() takes the front.
  Statics<UiRegistry>().event_systems.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Statics<UiRegistry>().event_systems, this);
  pointers_.clear();
}

EventSystem* EventSystem::current() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  auto& list = e->statics().Get<UiRegistry>().event_systems;
  return list.empty() ? nullptr : list.front();
}

void EventSystem::Update() {
  ProcessInputThisFrame();
}

EventSystem::Pointer* EventSystem::Find(int id) {
  for (Pointer& p : pointers_)
    if (p.data.pointerId == id) return &p;
  return nullptr;
}

EventSystem::Pointer& EventSystem::FindOrAdd(int id) {
  if (Pointer* p = Find(id)) return *p;
  if (pointers_.size() >= kMaxPointers) {
    // Reuse a released one rather than let the list move.
    for (Pointer& p : pointers_)
      if (!p.down) {
        // The whole record is replaced, so no press, drag or over_ui state of the former pointer
        // carries over.
        p = Pointer{};
        p.data.pointerId = id;
        return p;
      }
    Log::Warning("EventSystem: too many pointers at once; pointer " + std::to_string(id) +
                 " takes the place of pointer " + std::to_string(pointers_.back().data.pointerId));
    pointers_.back() = Pointer{};
    pointers_.back().data.pointerId = id;
    return pointers_.back();
  }
  Pointer& p = pointers_.emplace_back();
  p.data.pointerId = id;
  return p;
}

bool EventSystem::IsPointerOverGameObject(int pointer_id) {
  // Handling the input first gives the same answer whether the caller runs before or after this
  // system's Update.
  ProcessInputThisFrame();
  const Pointer* p = Find(pointer_id);
  // over_ui is set at the press and not changed by moves, so a touch that began on the UI counts
  // until it ends. One released in frame 100 still counts in frame 100, and its record goes in
  // frame 101.
  return p && p->over_ui && (p->down || p->released_frame == Time::frameCount());
}

bool EventSystem::IsPointerOverGameObject() {
  ProcessInputThisFrame();
  const int64_t frame = Time::frameCount();
  return std::any_of(pointers_.begin(), pointers_.end(), [frame](const Pointer& p) {
    return p.over_ui && (p.down || p.released_frame == frame);
  });
}

void EventSystem::ProcessPointer(int pointer_id, TouchAction action, Vec2 position) {
  ProcessInputThisFrame();  // first, so nothing retires pointers under the dispatch
  Dispatch(FindOrAdd(pointer_id), action, position);
}

bool EventSystem::Raycast(Vec2 screen, RaycastResult& hit) {
  return RaycastCanvases(screen, hit);
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& hits) {
  RaycastCanvasesAll(screen, hits);
}

void EventSystem::ProcessInputThisFrame() {
  const int64_t frame = Time::frameCount();
  if (processed_frame_ == frame) return;
  // Marked before any handler runs: a handler that asks IsPointerOverGameObject comes back here
  // and must return at once rather than process the touches again.
  processed_frame_ = frame;
  std::erase_if(pointers_,
                [frame](const Pointer& p) { return !p.down && p.released_frame < frame; });
  if (current() != this) return;
  auto* module = gameObject()->GetComponent<StandaloneInputModule>();
  if (!module || !module->isActiveAndEnabled()) return;

  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    TouchAction action;
    switch (t.phase) {
      case TouchPhase::Began:
        action = TouchAction::Down;
        break;
      case TouchPhase::Moved:
        action = TouchAction::Move;
        break;
      case TouchPhase::Ended:
        action = TouchAction::Up;
        break;
      case TouchPhase::Canceled:
        action = TouchAction::Cancel;
        break;
      default:
        continue;  // stationary: nothing new
    }
    Pointer& p = FindOrAdd(t.fingerId);
    // Marks pointers that must have a touch behind them. Those driven through ProcessPointer have
    // none, and the check below would otherwise cancel them.
    p.from_input = true;
    Dispatch(p, action, t.position);
  }
  // A touch that vanished without ending (the input was reset) is cancelled.
  for (Pointer& p : pointers_) {
    if (!p.from_input || !p.down) continue;
    bool present = false;
    for (int i = 0; i < n && !present; ++i)
      present = Input::GetTouch(i).fingerId == p.data.pointerId;
    if (!present) Dispatch(p, TouchAction::Cancel, p.data.position);
  }
}

void EventSystem::Dispatch(Pointer& p, TouchAction action, Vec2 position) {
  PointerEventData& d = p.data;
  const int64_t frame = Time::frameCount();
  switch (action) {
    case TouchAction::Down: {
      // Must come before the record is reset, which would lose the objects still waiting for their
      // pointer-up and end of drag.
      if (p.down) Dispatch(p, TouchAction::Cancel, d.position);  // pressed again without release
      const int id = d.pointerId;
      d = PointerEventData{};
      d.pointerId = id;
      d.position = d.pressPosition = position;
      d.eligibleForClick = true;
      RaycastResult hit;
      p.over_ui = RaycastCanvases(position, hit);
      p.down = true;
      p.released_frame = -1;
      d.pointerCurrentRaycast = d.pointerPressRaycast = hit;
      GameObject* go = hit.gameObject;
      // Pressing anything but the selected control clears the selection; controls select
      // themselves when pressed.
      if (ExecuteEvents::GetEventHandler<Selectable>(go) != currentSelectedGameObject())
        SetSelectedGameObject(nullptr);
      GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
          go, [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
      // With no pointer-down handler the click handler stands in as the pressed object, so it can
      // still be told of the release.
      if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
      d.press_ = press;
      d.raw_press_ = go;
      // Fixed at the press and compared again at the release, which is how a finger that slid off
      // to another control is told apart.
      d.click_ = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
      d.drag_ = ExecuteEvents::GetEventHandler<IDragHandler>(go);
      if (GameObject* drag = d.pointerDrag())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&d](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
      break;
    }
    case TouchAction::Move: {
      if (!p.down) return;
      d.delta = position - d.position;
      d.position = position;
      GameObject* drag = d.pointerDrag();
      if (drag && !d.dragging) {
        const Vec2 moved = position - d.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to spare a root, and measures from the press, so slow movement adds up:
        // with a threshold of 10, a move of (6, 8) gives 36 + 64 = 100 and starts the drag.
        if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
          d.dragging = true;
          ExecuteEvents::Execute<IBeginDragHandler>(
              drag, [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
          // A drag that belongs to something else (a scroll view under a button) takes the press.
          GameObject* press = d.pointerPress();
          if (press != drag) {
            if (press)
              ExecuteEvents::Execute<IPointerUpHandler>(
                  press, [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // The press has had its pointer-up by now; forgetting it keeps the release from
            // sending a second one.
            d.press_.Reset();
          }
        }
      }
      // Not an else branch: the move that starts a drag also delivers its first OnDrag.
      if (d.dragging && drag)
        ExecuteEvents::Execute<IDragHandler>(drag, [&d](IDragHandler& h) { h.OnDrag(d); });
      break;
    }
    case TouchAction::Up:
    case TouchAction::Cancel: {
      if (!p.down) return;
      d.delta = position - d.position;
      d.position = position;
      RaycastResult hit;
      RaycastCanvases(position, hit);
      d.pointerCurrentRaycast = hit;
      // Set before the handlers run, so a nested Up or Cancel for this pointer returns early
      // instead of sending the events twice.
      p.down = false;
      p.released_frame = frame;
      if (GameObject* press = d.pointerPress())
        ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                  [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
      GameObject* click = d.pointerClick();
      // Both ends must lead to the same click handler, not the same graphic: pressing a button's
      // label and releasing on its background still clicks. A cancel sends pointer-up and end of
      // drag but no click.
      if (action == TouchAction::Up && d.eligibleForClick && click &&
          ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject) == click)
        ExecuteEvents::Execute<IPointerClickHandler>(
            click, [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
      if (GameObject* drag = d.pointerDrag(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&d](IEndDragHandler& h) { h.OnEndDrag(d); });
      // Targets are forgotten, while over_ui and released_frame stay for queries made later in
      // this frame.
      d.dragging = false;
      d.eligibleForClick = false;
      d.press_.Reset();
      d.click_.Reset();
      d.drag_.Reset();
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------

void StandaloneInputModule::Fields(FieldVisitor& f) {
  f.Field("forceModuleActive", forceModuleActive);
}

}  // namespace platform
