#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "framework/localization/localization_manager.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/runtime_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_test_support.h"
#include "platform/core/time.h"

namespace framework {

// Serves the clips a test adds, in no particular language.
class TestSoundStorage : public LocalizationStorage {
 public:
  void InitLanguage() override {}
  void InitLanguage(Language) override {}
};

// Sounds on the simulated device at 60 frames a second, with named clips in the sound store.
class AudioTest : public RuntimeTest {
 protected:
  AudioTest() {
    LocalizationManager::Initialize(std::make_shared<TestSoundStorage>(), Language::English);
    KRYDebugExtensions::SetEnabled(KRYDebug::Audio, true);
  }
  // A tone of `seconds` that the sound store finds by `name`.
  AudioClipPtr Clip(const std::string& name, double seconds) {
    auto clip = platform::test::Tone(seconds, 8000, 1, name);
    LocalizationManager::AddSound(clip, false);
    return clip;
  }
  void Seconds(double s) { engine.RunFor(s); }
  void Frames(int n) { engine.RunFrames(n); }
  static AudioStreamContainer& Group(int i) { return AudioControllerBase::GetGroup(i); }
  // The pooled source a handle plays on.
  static platform::AudioSource* SourceOf(const PlayingSound& s) {
    platform::AudioSource* src = nullptr;
    s.TryGetSource(src);
    return src;
  }
  static float Now() { return platform::Time::realtimeSinceStartup(); }

  static constexpr float kFrame = 1.f / 60;
};

}  // namespace framework
