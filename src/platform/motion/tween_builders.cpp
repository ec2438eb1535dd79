/*
 * Builds ready-made tweens for transforms, colours, alphas and paths. The builders wrap a property
 * in a getter and a setter, or for paths fill in a tweener of their own, and hand the result to
 * the manager, where it waits to be advanced. The tween's target is the object that the captured
 * raw pointer depends on, so the tween stops once that object is gone, before the pointer is used
 * again.
 */
#include "platform/motion/tween_builders.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/object.h"
#include "platform/motion/tween_core.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {
namespace {

// Fills in the tweener before the manager takes it over. With a null owner the tween is not tied
// to the life of an object, and a negative duration becomes 0.
template <class T, class Tweener = ValueTweener<T>>
Tween Make(Object* owner, std::function<T()> getter, std::function<void(T)> setter, T end,
           float duration, bool snapping = false) {
  auto t = std::make_unique<Tweener>();
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->end = end;
  t->duration = std::max(0.f, duration);
  t->snapping = snapping;
  t->ease = Tweens::defaultEase();
  t->target = owner;
  t->has_target = owner != nullptr;
  return Tween(TweenManager::Current().Add(std::move(t)));
}

float& Pick(Vec3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

using Getter = Vec3 (Transform::*)() const;
using Setter = void (Transform::*)(Vec3);

// The member pointers choose between world and local space. The lambdas hold a bare pointer, so
// the game object given as target is what keeps them from running on a dead transform.
Tween Whole(Transform& tr, Getter get, Setter set, Vec3 end, float duration, bool snapping) {
  Transform* p = &tr;
  return Make<Vec3>(
      tr.gameObject(), [p, get] { return (p->*get)(); }, [p, set](Vec3 v) { (p->*set)(v); }, end,
      duration, snapping);
}

// One coordinate; the others are left as they stand at each change.
Tween Axis(Transform& tr, Getter get, Setter set, int axis, float end, float duration,
           bool snapping) {
  // An x and a y tween can run side by side because each rereads the vector before writing it. A
  // DoMove on the same transform sets all three parts and competes with them.
  Transform* p = &tr;
  return Make<float>(
      tr.gameObject(),
      [p, get, axis] {
        Vec3 now = (p->*get)();
        return Pick(now, axis);
      },
      [p, get, set, axis](float v) {
        Vec3 now = (p->*get)();
        Pick(now, axis) = v;
        (p->*set)(now);
      },
      end, duration, snapping);
}

// Rotation: in Fast mode the end angles are brought within half a turn of the start.
class RotateTweener final : public ValueTweener<Vec3> {
 public:
  RotateMode mode = RotateMode::Fast;
  void Startup() override {
    // The base has to run first, as it works out the change that is corrected below.
    ValueTweener<Vec3>::Startup();
    if (mode != RotateMode::Fast) return;
    for (int a = 0; a < 3; ++a) {
      float& d = Pick(change, a);
      // Going from 350 to 10 is a change of -340, which becomes 20, and 10 to 350 becomes -20.
      // Exactly half a turn, 180 or -180, stays as it is.
      d = std::remainder(d, 360.f);
    }
  }
};

Tween Rotate(Transform& tr, Getter get, Setter set, Vec3 end, float duration, RotateMode mode) {
  Transform* p = &tr;
  Tween t = Make<Vec3, RotateTweener>(
      tr.gameObject(), [p, get] { return (p->*get)(); }, [p, set](Vec3 v) { (p->*set)(v); }, end,
      duration);
  // The cast holds because Make has just built this type. Setting the mode here is in time, since
  // Add does not start the tween.
  static_cast<RotateTweener*>(t.core())->mode = mode;
  return t;
}

// Moves a transform by one eased fraction of the path, so the ease spans the whole path rather
// than each leg.
class PathTweener final : public TweenCore {
 public:
  Transform* transform = nullptr;
  std::vector<Vec3> points;
  PathType type = PathType::Linear;
  PathMode mode = PathMode::Full3D;
  int resolution = 10;
  TweenPath path;

  void Startup() override {
    std::vector<Vec3> waypoints;
    waypoints.reserve(points.size() + 1);
    // Read at the start, not at creation, so after a delay or inside a sequence the path begins
    // where the transform then stands.
    waypoints.push_back(transform->position());
    waypoints.insert(waypoints.end(), points.begin(), points.end());
    path = TweenPath(std::move(waypoints), type, mode, resolution);
  }
  void Render(float pos, int index, bool) override {
    const float t = duration > 0 ? pos / duration : 1.f;
    // Odd Yoyo loops run back: with duration 2, pos 0.5 gives t 0.25, and the ease is then applied
    // to 0.75.
    const bool back = loop_type == LoopType::Yoyo && index % 2 == 1;
    Vec3 p = path.PointAt(EaseValue(ease, back ? 1 - t : t));
    if (snapping) p = TweenRound(p);
    transform->SetPosition(p);
  }
};

}  // namespace

Tween DoMove(Transform& t, Vec3 end, float duration, bool snapping) {
  return Whole(t, &Transform::position, &Transform::SetPosition, end, duration, snapping);
}
Tween DoMoveX(Transform& t, float end, float duration, bool snapping) {
  return Axis(t, &Transform::position, &Transform::SetPosition, 0, end, duration, snapping);
}
Tween DoMoveY(Transform& t, float end, float duration, bool snapping) {
  return Axis(t, &Transform::position, &Transform::SetPosition, 1, end, duration, snapping);
}
Tween DoMoveZ(Transform& t, float end, float duration, bool snapping) {
  return Axis(t, &Transform::position, &Transform::SetPosition, 2, end, duration, snapping);
}
Tween DoLocalMove(Transform& t, Vec3 end, float duration, bool snapping) {
  return Whole(t, &Transform::localPosition, &Transform::SetLocalPosition, end, duration, snapping);
}
Tween DoLocalMoveX(Transform& t, float end, float duration, bool snapping) {
  return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, end, duration,
              snapping);
}
Tween DoLocalMoveY(Transform& t, float end, float duration, bool snapping) {
  return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, end, duration,
              snapping);
}
Tween DoLocalMoveZ(Transform& t, float end, float duration, bool snapping) {
  return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 2, end, duration,
              snapping);
}
Tween DoScale(Transform& t, Vec3 end, float duration) {
  return Whole(t, &Transform::localScale, &Transform::SetLocalScale, end, duration, false);
}
Tween DoScale(Transform& t, float end, float duration) {
  return DoScale(t, Vec3{end, end, end}, duration);
}
Tween DoRotate(Transform& t, Vec3 end, float duration, RotateMode mode) {
  return Rotate(t, &Transform::eulerAngles, &Transform::SetEulerAngles, end, duration, mode);
}
Tween DoLocalRotate(Transform& t, Vec3 end, float duration, RotateMode mode) {
  return Rotate(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, end, duration,
                mode);
}

// The target is the renderer itself, so Tweens::Kill on its game object or transform does not
// match this tween. r must not be null, as the lambdas use it unchecked.
Tween DoColor(SpriteRenderer* r, Color end, float duration) {
  return Make<Color>(
      r, [r] { return r->color; }, [r](Color c) { r->color = c; }, end, duration);
}
// Writes alpha alone, so colour changes made elsewhere survive. A DoColor on the same renderer
// also writes alpha, and whichever tween comes later in the manager's list has the last word each
// frame.
Tween DoFade(SpriteRenderer* r, float end, float duration) {
  return Make<float>(
      r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, end, duration);
}
Tween DoColor(Graphic* g, Color end, float duration) {
  return Make<Color>(
      g, [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}
Tween DoFade(Graphic* g, float end, float duration) {
  return Make<float>(
      g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, end, duration);
}
Tween DoColor(TextMesh* m, Color end, float duration) {
  return Make<Color>(
      m, [m] { return m->color; }, [m](Color c) { m->color = c; }, end, duration);
}
Tween DoFade(TextMesh* m, float end, float duration) {
  return Make<float>(
      m, [m] { return m->color.a; }, [m](float a) { m->color.a = a; }, end, duration);
}
Tween DoFade(CanvasGroup* g, float end, float duration) {
  return Make<float>(
      g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, end, duration);
}

// The duration covers the whole path, not each waypoint. The points are only stored here; Startup
// turns them into a path.
Tween DoPath(Transform& target, std::vector<Vec3> path, float duration, PathType type,
             PathMode mode, int resolution) {
  auto t = std::make_unique<PathTweener>();
  t->transform = &target;
  t->points = std::move(path);
  t->type = type;
  t->mode = mode;
  t->resolution = resolution;
  t->duration = std::max(0.f, duration);
  t->ease = Tweens::defaultEase();
  t->target = target.gameObject();
  t->has_target = true;
  return Tween(TweenManager::Current().Add(std::move(t)));
}

}  // namespace platform
