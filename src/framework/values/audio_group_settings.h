#pragma once

#include <string>

#include "platform/core/scene_file.h"

namespace framework {

// One audio group's fixed settings, as the project settings hold them.
struct AudioGroupSettings {
  static constexpr int FX = 0;
  static constexpr int VOICE = 1;
  static constexpr int MUSIC = 2;

  bool isMusicLike = false;  // kept playing across scene changes
  bool isSoloGroup = false;  // a new sound stops the group's others
  float volume_multiplier = 1.f;

  AudioGroupSettings() = default;
  AudioGroupSettings(bool music_like, bool solo, float multiplier)
      : isMusicLike(music_like), isSoloGroup(solo), volume_multiplier(multiplier) {}

  // "FX", "VOICE", "MUSIC", otherwise "Id " + index.
  static std::string GetDefaultNameGroup(int index) {
    switch (index) {
      case FX:
        return "FX";
      case VOICE:
        return "VOICE";
      case MUSIC:
        return "MUSIC";
      default:
        return "Id " + std::to_string(index);
    }
  }

  void Fields(platform::FieldVisitor& f) {
    f.Field("isMusicLike", isMusicLike);
    f.Field("isSoloGroup", isSoloGroup);
    f.Field("volume_multiplier", volume_multiplier);
  }
};

}  // namespace framework
