#pragma once

#include "platform/core/application.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class RectTransform;
}

namespace framework {

// Keeps its UI box exactly over the device's safe area (the screen less notches and rounded
// corners), following it when it changes, as when the device turns.
class SafeAreaContainer : public platform::Component {
  RC_COMPONENT(SafeAreaContainer)
 public:
  bool ignoreX = false;  // span the whole width
  bool ignoreY = false;  // span the whole height
  platform::Handle<platform::RectTransform> container;
  platform::PixelRect lastSafeArea;

  // The safe area in pixels, and its corners and centre in world points through
  // GetScreen::FindCamera().
  static platform::PixelRect SafeArea();
  static platform::Vec3 MinSafeAreaWorld();
  static platform::Vec3 MaxSafeAreaWorld();
  static platform::Vec3 CenterSafeAreaWorld();
  static float left();
  static float right();
  static float bottom();
  static float top();

  // Applies the safe area when it differs from the one last applied.
  void Refresh();
  static void Refresh(platform::RectTransform* rect, bool IgnoreX = false, bool IgnoreY = false);
  // Anchors `rect` to `safeArea`. A screen with no size yet (a window still opening) gets a
  // retry at the next frame with the safe area of then.
  static void Refresh(platform::PixelRect safeArea, platform::RectTransform* rect, bool IgnoreX,
                      bool IgnoreY);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace framework
