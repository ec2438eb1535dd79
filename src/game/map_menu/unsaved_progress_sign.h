#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace platform {
class Text;
}

namespace game {

// A small sign for the grown-ups on the start menu while the progress cannot be saved: the
// last save of the store failed (a full disk most often, after the event files and caches
// gave way). It makes its own little canvas under its object, so no scene file needs it, and
// follows the store every frame: the sign goes once a save succeeds again.
class UnsavedProgressSign : public platform::Component {
  RC_COMPONENT(UnsavedProgressSign)
 public:
  static constexpr const char* text_key = "progress_not_saved";
  // Shown above the menu's own canvas, below the fade and the panels of the service canvas.
  static constexpr int kSortingOrder = 100;

  // The progress of this run is not on the disk (also for the grown-ups' corner).
  static bool ProgressUnsaved();

  platform::GameObject* sign() const { return sign_.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Handle<platform::GameObject> sign_;
  platform::Handle<platform::Text> label_;
};

}  // namespace game
