#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace platform {
class RectTransform;
}

namespace framework {

// The hidden diagnostics menu. Its scene ("DebugMenu") holds only this component; everything
// shown is built here, from DebugMenu's entries: a header with the way back and a scroll list
// of sections. Changes go straight to the entries' setters.
class DebugMenuView : public platform::Component {
  RC_COMPONENT(DebugMenuView)
 public:
  static constexpr const char* kSceneName = "DebugMenu";
  // Row and key heights in canvas units (1920 x 1080 reference): over 9 mm on a 6-inch phone.
  static constexpr float kRowHeight = 176;

  // Back to the settings' first scene.
  static void Leave();

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Row {
    size_t entry;
    platform::Handle<platform::Text> value;
    int lines = 1;
    float armed_until = -1;  // an action waiting for its confirming tap
  };
  void Build();
  void BuildEntry(platform::GameObject* content, size_t index, float& y);
  void Refresh();
  void Changed(size_t index);

  platform::Handle<platform::GameObject> content_;
  std::vector<Row> rows_;
  int seen_revision_ = -1;
  float next_refresh_ = 0;
};

// The prompt for the access code: big number keys over everything. The right code opens the
// menu's scene; a wrong one, or the close key, closes the prompt.
class DebugMenuCode : public platform::Component {
  RC_COMPONENT(DebugMenuCode)
 public:
  // Shows the prompt; `answered` runs once, true only for the right code. Refused (false at
  // once) while one is open or when the settings hold no code.
  static DebugMenuCode* Ask(std::function<void(bool)> answered);
  static DebugMenuCode* Current();
  // Asks for the code and opens the menu when it is right.
  static void AskAndOpen();

  // A number key (0 to 9); -1 erases the last digit.
  void Press(int digit);
  void Cancel();

  std::string entered;

 protected:
  void OnDestroy() override;

 private:
  void Build();
  void Finish(bool passed);
  std::function<void(bool)> answered_;
  std::string code_;
  platform::Handle<platform::Text> shown_;
};

// Frame time (now and its worst over the last second), frames over 33 ms, draw calls and
// memory, drawn over the game while the menu's switch is on.
class FrameTimeOverlay : public platform::Component {
  RC_COMPONENT(FrameTimeOverlay)
 public:
  static constexpr const char* kPref = "debug_frame_overlay";
  static void SetShown(bool shown);
  static bool shown();
  // Called once the first scene is loaded: shows it when the stored switch says so.
  static void Restore();

  int slow_frames = 0;

 protected:
  void Update() override;

 private:
  std::deque<std::pair<double, float>> recent_;  // real time, frame milliseconds
  platform::Handle<platform::Text> text_;
  friend struct OverlayBuilder;
};

// The menu's entries of this folder (the frame-time overlay) and the components above.
void RegisterDebugMenuComponents();
void RegisterPanelsDebugEntries();

}  // namespace framework
