#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace platform::test {

// Options for an engine on `assets_root` with preferences in memory and a simulated clock of
// `frame_time` seconds a frame. (Field by field: partial designated initializers warn.)
inline EngineOptions FixtureOptions(double frame_time = 1.0 / 60.0,
                                    std::string assets_root = RC_FIXTURES_DIR) {
  EngineOptions o;
  o.assets_root = std::move(assets_root);
  o.persistent_prefs = false;
  o.clock = std::make_unique<SimulatedClock>(frame_time);
  return o;
}

// Hook calls in the order they happened, as "tag.Hook".
class Journal {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // The lines so far; the journal starts over.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> lines_;
};

// Writes every hook it receives to a journal; actions run after the note.
class Probe : public Component {
  RC_COMPONENT(Probe)

 public:
  using Action = std::function<void(Probe&)>;
  Probe() = default;
  Probe(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  Action on_start, on_update, on_late_update, on_fixed_update, on_disable, on_destroy, on_pause;

 protected:
  void Awake() override { Note("Awake", {}); }
  void OnEnable() override { Note("OnEnable", {}); }
  void Start() override { Note("Start", on_start); }
  void Update() override { Note("Update", on_update); }
  void LateUpdate() override { Note("LateUpdate", on_late_update); }
  void FixedUpdate() override { Note("FixedUpdate", on_fixed_update); }
  void OnDisable() override { Note("OnDisable", on_disable); }
  void OnDestroy() override { Note("OnDestroy", on_destroy); }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "Pause(true)" : "Pause(false)", on_pause);
  }

 private:
  void Note(const char* hook, const Action& action) {
    if (journal_) journal_->Add(tag_ + "." + hook);
    if (action) action(*this);
  }
  Journal* journal_ = nullptr;
  std::string tag_;
};

}  // namespace platform::test
