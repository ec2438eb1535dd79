// The real back end. OpenAL Soft reads its configuration once per process, when it is first
// used, so every test here puts the configuration of its "wave" writer in place before it
// opens a device. (Other tests never open OpenAL: they run on the simulated device.)
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio_test_support.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool g_wrote_config = false;

// Where the wave writer records; empty when the environment already names a configuration.
const std::string& WaveFile() {
  static const std::string file = [] {
    if (std::getenv("ALSOFT_CONF")) return std::string();
    const std::string base = testing::TempDir() + "rc_openal_" + std::to_string(getpid());
    std::ofstream(base + ".conf") << "drivers = wave\n[wave]\nfile = " << base << ".wav\n";
    setenv("ALSOFT_CONF", (base + ".conf").c_str(), 0);
    g_wrote_config = true;
    return base + ".wav";
  }();
  return file;
}
bool Configured() {
  return !WaveFile().empty();
}

// Leaves no recording or configuration behind.
class WaveFilesCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!g_wrote_config) return;
    std::error_code ec;
    fs::remove(WaveFile(), ec);
    fs::remove(fs::path(WaveFile()).replace_extension(".conf"), ec);
  }
};
[[maybe_unused]] ::testing::Environment* const kCleanup =
    ::testing::AddGlobalTestEnvironment(new WaveFilesCleanup);

TEST(OpenALDevice, AnUnavailableDeviceFallsBackToTheSimulatedOneWithOneWarning) {
  Configured();
  Engine engine(test::FixtureOptions(0.125));
  LogCapture log;
  EXPECT_EQ(AudioSystem::Open(AudioBackend::OpenAL, "Roller Cafe: no such device"),
            AudioBackend::Simulated);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "sounds play on the simulated device"));
  AudioSource* s = test::MakeSource(test::Tone(1.0));
  s->Play();
  engine.RunFrames(1);
  EXPECT_EQ(s->timeSamples(), 1000);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// What the real device plays is checked by recording the demo through OpenAL's wave writer
// (tools/audio/README.md); tests never wait on the wall clock.

}  // namespace
}  // namespace platform
