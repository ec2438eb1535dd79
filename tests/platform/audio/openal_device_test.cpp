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

TEST(OpenALDevice, MusicStreamsFromItsFileWithPositionsInTheClip) {
  if (!Configured()) GTEST_SKIP() << "ALSOFT_CONF names another configuration";
  const fs::path root = testing::TempDir() + "rc_stream_" + std::to_string(getpid());
  // Nine seconds at 8 kHz: long enough to stream.
  test::WriteTone(root / "resources" / "Music - Test.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1,
                  8000, 72000);
  {
    Engine engine(test::FixtureOptions(1.0 / 60.0, root.string()));
    ASSERT_EQ(AudioSystem::Open(AudioBackend::OpenAL), AudioBackend::OpenAL);
    auto clip = AudioClip::Load("Music - Test");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());
    AudioSource* s = test::MakeSource(clip);
    s->SetLoop(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // The device plays in real time: positions are checked within a second of it, no waiting.
    EXPECT_LT(s->timeSamples(), 8000);
    s->SetTimeSamples(71000);
    const int near_end = s->timeSamples();
    EXPECT_TRUE(near_end >= 71000 || near_end < 7000) << near_end;  // or just past the wrap
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_TRUE(s->isPaused());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);
    s->Play();
    EXPECT_LT(s->timeSamples(), 8000);  // a stopped stream starts over from the beginning
    EXPECT_FALSE(clip->decoded());      // never decoded whole
  }
  fs::remove_all(root);
}

// What the real device plays is checked by recording the demo through OpenAL's wave writer
// (tools/audio/README.md); tests never wait on the wall clock.

}  // namespace
}  // namespace platform
