#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween_path.h"

namespace platform {

class CanvasGroup;
class Graphic;
class SpriteRenderer;
class TextMesh;
class Transform;

// Fast: each angle turns the short way (at most 180 degrees); FastBeyond360: straight from the
// start angles to the end angles, whole turns included.
enum class RotateMode { Fast, FastBeyond360 };

// Tweens from the current value to `end` over `duration` seconds. Transform tweens belong to the
// transform's object, colour tweens to the component.
Tween DoMove(Transform& target, Vec3 end, float duration, bool snapping = false);
Tween DoMoveX(Transform& target, float end, float duration, bool snapping = false);
Tween DoMoveY(Transform& target, float end, float duration, bool snapping = false);
Tween DoMoveZ(Transform& target, float end, float duration, bool snapping = false);
Tween DoLocalMove(Transform& target, Vec3 end, float duration, bool snapping = false);
Tween DoLocalMoveX(Transform& target, float end, float duration, bool snapping = false);
Tween DoLocalMoveY(Transform& target, float end, float duration, bool snapping = false);
Tween DoLocalMoveZ(Transform& target, float end, float duration, bool snapping = false);
Tween DoScale(Transform& target, Vec3 end, float duration);
Tween DoScale(Transform& target, float end, float duration);
Tween DoRotate(Transform& target, Vec3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(Transform& target, Vec3 end, float duration,
                    RotateMode mode = RotateMode::Fast);

Tween DoColor(SpriteRenderer* target, Color end, float duration);
Tween DoFade(SpriteRenderer* target, float end, float duration);
Tween DoColor(Graphic* target, Color end, float duration);
Tween DoFade(Graphic* target, float end, float duration);
Tween DoColor(TextMesh* target, Color end, float duration);
Tween DoFade(TextMesh* target, float end, float duration);
Tween DoFade(CanvasGroup* target, float end, float duration);

// Moves the world position from where the object stands (when the tween starts) through
// `path` at constant speed along the curve; `resolution` samples per segment measure it.
Tween DoPath(Transform& target, std::vector<Vec3> path, float duration,
             PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
             int resolution = 10);

}  // namespace platform
