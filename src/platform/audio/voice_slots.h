#pragma once

#include <vector>

namespace platform {

// The voices of a device by id: freed ids are reused, so ids stay small and a device's tables
// never grow past the most voices ever playing at once. `Voice` has an `in_use` flag and
// starts out empty when value-initialised.
template <class Voice>
class VoiceSlots {
 public:
  // A fresh voice's id.
  int Acquire() {
    int id;
    if (!free_.empty()) {
      id = free_.back();
      free_.pop_back();
    } else {
      id = static_cast<int>(voices_.size());
      voices_.emplace_back();
    }
    voices_[id] = Voice{};
    voices_[id].in_use = true;
    ++in_use_;
    return id;
  }
  void Release(int id) {
    if (!Get(id)) return;
    voices_[id] = Voice{};
    free_.push_back(id);
    --in_use_;
  }
  // Null for an id that is not in use.
  Voice* Get(int id) {
    if (id < 0 || id >= static_cast<int>(voices_.size()) || !voices_[id].in_use) return nullptr;
    return &voices_[id];
  }
  int inUse() const { return in_use_; }
  // Every slot, in use or not (check `in_use`).
  std::vector<Voice>& all() { return voices_; }

 private:
  std::vector<Voice> voices_;
  std::vector<int> free_;
  int in_use_ = 0;
};

}  // namespace platform
