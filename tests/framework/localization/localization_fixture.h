#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/localization/init_localization.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"
#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scenes_fixture.h"
#include "platform/core/prefs.h"

namespace framework::test {

// A folder under /tmp that goes away with the test.
class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/rc-loc-XXXXXX";
    if (mkdtemp(name)) path = name;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A short mono 16-bit WAV tone, enough for a clip.
inline void WriteWav(const std::filesystem::path& file, int samples = 200) {
  std::string data;
  auto put16 = [&](uint16_t v) {
    data += static_cast<char>(v & 0xff);
    data += static_cast<char>(v >> 8);
  };
  auto put32 = [&](uint32_t v) {
    put16(static_cast<uint16_t>(v & 0xffff));
    put16(static_cast<uint16_t>(v >> 16));
  };
  const uint32_t rate = 8000, bytes = static_cast<uint32_t>(samples) * 2;
  data += "RIFF";
  put32(36 + bytes);
  data += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  data += "data";
  put32(bytes);
  for (int i = 0; i < samples; ++i)
    put16(static_cast<uint16_t>(i % 40 < 20 ? 8000 : -8000));
  WriteFile(file, data);
}

// The real scenes fixture with the localization start-up hook, a device locale and a cache
// folder of its own (never the user's).
class LocalizationTest : public ScenesTest {
 protected:
  LocalizationTest() {
    engine.app().temporary_cache_path = cache.path;
    engine.app().system_language = "en_US.UTF-8";
    KRYDebugExtensions::SetEnabled(KRYDebug::Localization, true);
  }

  void BootLocalized(const std::string& first = "InitScene") {
    InstallFrameworkHooks(engine);
    InstallLocalizationHooks(engine);
    engine.Boot(first);
  }

  // Frames until `done` or until `seconds` of wall time: for work on another thread (a
  // download). Frames still advance the simulated clock only.
  bool RunUntilReal(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.RunFrame();
      std::this_thread::yield();
    }
    return true;
  }

  int Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : log.entries())
      if (e.text.find(text) != std::string::npos) ++n;
    return n;
  }

  TempFolder cache;
};

}  // namespace framework::test
