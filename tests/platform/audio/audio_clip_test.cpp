/*
 * Checks how sound files become clips and how those clips play. Each test writes the files it
 * needs into a temporary resources folder, then loads them by path or lists a folder, and looks at
 * shape, samples and error lines. A listed clip stays undecoded until its samples are asked for,
 * so several tests watch when decoding happens. Playback runs on a simulated device, where frames
 * of 1/60 s move the position by sample counts that can be worked out beforehand.
 */
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "audio_test_support.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using test::WriteTone;

// A resources folder of its own for each test.
class AudioClipTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the six X's in place, so it needs a writable string that ends in them, and
  // root_ can be taken only afterwards. The engine comes last, because its options need the
  // finished root.
  void SetUp() override {
    std::string pattern = testing::TempDir() + "audio_clip_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    sounds_ = root_ / "resources" / "sounds";
    engine_ = std::make_unique<Engine>(test::FixtureOptions(1.0 / 60.0, root_.string()));
  }
  // The engine goes before the folder, so nothing it holds is still using the files when they are
  // removed.
  void TearDown() override {
    engine_.reset();
    fs::remove_all(root_);
  }
  fs::path root_, sounds_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(AudioClipTest, DecodesWavAndOggWithTheirShape) {
  struct Case {
    const char* file;
    int format, channels, rate, frames;
  };
  const Case cases[] = {
      {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000},
      {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 22050},
      {"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 11025},
      {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000, 12000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteTone(sounds_ / c.file, c.format, c.channels, c.rate, c.frames);
    auto clip = AudioClip::FromFile((sounds_ / c.file).string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / c.rate);
    // The samples of all channels lie in one array, so its size is frames times channels: 22050
    // stereo frames make 44100 values.
    ASSERT_EQ(clip->data().size(), static_cast<size_t>(c.frames) * c.channels);
    int peak = 0;
    for (int16_t v : clip->data())
      peak = std::max(peak, std::abs(static_cast<int>(v)));
    // A quarter of full scale is about 8192, and the tolerance about 983 either way, which leaves
    // room for Vorbis being lossy.
    EXPECT_NEAR(peak, 0.25 * 32767, 0.03 * 32767);  // decoded at its level, not scaled
  }
}

TEST_F(AudioClipTest, LoadFindsTheSoundByPathOggFirstAndCachesIt) {
  // The two files differ in rate, 8000 against 22050, so the frequency tells which of them was
  // loaded.
  WriteTone(sounds_ / "Button - Click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800);
  WriteTone(sounds_ / "Button - Click.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 2205);
  std::ofstream(sounds_ / "Notes.txt") << "not a sound";
  auto clip = AudioClip::Load("sounds/Button - Click");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->name(), "Button - Click");
  EXPECT_EQ(clip->path(), "sounds/Button - Click");
  // This compares pointers, not contents: a second load and an AssetRef both lead to the same clip
  // object.
  EXPECT_EQ(AudioClip::Load("sounds/Button - Click"), clip);
  EXPECT_EQ(AssetRef<AudioClip>("sounds/Button - Click").Get(), clip.get());
}

TEST_F(AudioClipTest, LoadAllListsAFoldersClipsByPath) {
  const fs::path voices = sounds_ / "voices" / "English";
  WriteTone(voices / "Tap.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 2205);
  WriteTone(voices / "Hello.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800);
  // Same name as the WAV above. Clip paths carry no extension, so the two files must give one
  // entry, not two.
  WriteTone(voices / "Hello.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 2205);
  WriteTone(voices / "more" / "Bye.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800);
  std::ofstream(voices / "README.txt") << "text";
  // A sibling folder with a clip of the same name, which must not appear in the English list.
  WriteTone(sounds_ / "voices" / "Russian" / "Hello.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1,
            22050, 2205);

  std::vector<std::string> paths;
  for (const auto& clip : AudioClip::LoadAll("sounds/voices/English"))
    paths.push_back(clip->path());
  EXPECT_EQ(paths,
            (std::vector<std::string>{"sounds/voices/English/Hello", "sounds/voices/English/Tap",
                                      "sounds/voices/English/more/Bye"}));
  EXPECT_EQ(AudioClip::LoadAll("sounds/voices/English")[0],
            AudioClip::Load("sounds/voices/English/Hello"));
  EXPECT_TRUE(AudioClip::LoadAll("sounds/none").empty());
  // This leads back to the resources folder itself, which exists and holds sounds, so the empty
  // list comes from the ".." in the path and not from a lack of files.
  EXPECT_TRUE(AudioClip::LoadAll("../resources").empty());
}

TEST_F(AudioClipTest, BadFilesGiveNullWithAnErrorAndMissingOnesNullQuietly) {
  fs::create_directories(sounds_);
  // Begins with the four-letter mark of an Ogg page, so a look at the first bytes alone would
  // accept it.
  std::ofstream(sounds_ / "Broken.ogg") << "OggS but not really a stream";
  // Opening the stream is enough to create the file, with no bytes in it.
  std::ofstream(sounds_ / "Empty.wav");
  // A well-formed WAV; its four channels are what makes it unusable as a clip.
  WriteTone(sounds_ / "Quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 8000, 100);
  LogCapture log;
  for (const char* path : {"sounds/Broken", "sounds/Empty", "sounds/Quad"}) {
    SCOPED_TRACE(path);
    log.Clear();
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    EXPECT_EQ(AudioClip::Load(path), nullptr);  // remembered: not decoded or logged again
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  log.Clear();
  // Each of these gives null without an error line. The last would reach the real Quad file if the
  // ".." were followed, and that would log an error as above.
  for (const char* path : {"sounds/Nothing", "", "/etc/passwd", "../resources/sounds/Quad"})
    EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // FromFile is told exactly which file to open, so a missing one is an error here, while Load
  // treats it as an ordinary answer.
  EXPECT_EQ(AudioClip::FromFile((root_ / "missing.wav").string()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AudioClipTest, AListedClipKnowsItsLengthAndIsDecodedOnlyWhenItsSamplesAreNeeded) {
  WriteTone(sounds_ / "fx" / "Tick.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050, 11025);
  auto clips = AudioClip::LoadAll("sounds/fx");
  ASSERT_EQ(clips.size(), 1u);
  const auto& clip = clips[0];
  EXPECT_FALSE(clip->decoded());
  // The header alone gives the shape and the exact length.
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
  EXPECT_FALSE(clip->streamed());
  // The simulated device plays by position alone: still nothing decoded.
  AudioSource* s = test::MakeSource(clip);
  s->Play();
  engine_->RunFrames(6);
  EXPECT_TRUE(s->isPlaying());
  // Six frames of 1/60 s are 0.1 s, and 0.1 times 22050 is 2205 sample frames.
  EXPECT_EQ(s->timeSamples(), 2205);
  EXPECT_FALSE(clip->decoded());
  // A device that plays from memory asks for the samples: decoded then, at the header's length.
  EXPECT_EQ(clip->data().size(), 11025u * 2);
  EXPECT_TRUE(clip->decoded());
}

TEST_F(AudioClipTest, AListedFileFoundBadOnFirstPlayLogsOneLineAndPlaysNothing) {
  struct Case {
    const char* name;
    bool remove_after_listing;  // else its content is not a sound
  };
  for (const Case c : {Case{"Broken", false}, Case{"Gone", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = sounds_ / c.name / "Clip.ogg";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "OggS but not really a stream";
    LogCapture log;
    auto clips = AudioClip::LoadAll("sounds/" + std::string(c.name));
    // Between listing and playing, so the clip object exists but its file no longer does.
    if (c.remove_after_listing) fs::remove(file);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);  // listing opens nothing
    AudioSource* s = test::MakeSource(clips[0]);
    // The second round shows that the failure is remembered: after both there is still only one
    // error line.
    for (int round = 0; round < 2; ++round) {
      s->Play();
      engine_->RunFrames(2);
      EXPECT_FALSE(s->isPlaying());
      EXPECT_EQ(s->time(), 0.f);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.name));
  }
}

// Real Ogg Vorbis files damaged where the reader looks first: each is named in one error line
// and plays nothing, or plays what survived. (A damaged header leaks inside libsndfile's own
// error path, which the sanitizer suppressions of ./test name.)
TEST_F(AudioClipTest, DamagedOggFilesAreNamedAndPlayNothingOrWhatSurvived) {
  struct Case {
    const char* name;
    size_t from, to;  // the bytes damaged
    bool cut;         // else flipped
  };
  // For the cut files, the first number is the length that is kept and the second is not used.
  const Case cases[] = {
      {"IdHeader", 28, 58, false},      // the identification header
      {"SetupHeader", 60, 600, false},  // comment and setup headers
      {"CutShort", 90, 0, true},
      {"CutInAudio", 3000, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = sounds_ / "damaged" / (std::string(c.name) + ".ogg");
    fs::create_directories(file.parent_path());
    WriteTone(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 22050);
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guards the largest cut: on a shorter file, resize(3000) would pad with zeros instead of
    // cutting.
    ASSERT_GT(bytes.size(), 3000u);
    // When flipping, every third byte of the range is changed. XOR with a value other than zero
    // alters any byte, so no damaged byte can stay as it was by chance.
    if (c.cut)
      bytes.resize(c.from);
    else
      for (size_t i = c.from; i < c.to && i < bytes.size(); i += 3)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    LogCapture log;
    auto clip = AudioClip::Load("sounds/damaged/" + std::string(c.name));
    // Both outcomes are accepted, since how much survives depends on where the damage falls: no
    // clip and exactly one error naming the file, or a clip that can be played with at most one
    // such line.
    if (!clip) {
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
      EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << c.name;
      continue;
    }
    AudioSource* s = test::MakeSource(clip);
    s->Play();
    engine_->RunFrames(3);
    EXPECT_LE(log.Count(LogLevel::Error), 1);
    if (log.Count(LogLevel::Error) == 1) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    }
  }
}

TEST_F(AudioClipTest, AStreamedLoopingClipLoopsOnTheSimulatedDeviceWithoutDecoding) {
  // Nine seconds at 8 kHz: long enough that a real device streams it.
  WriteTone(sounds_ / "Music - Test.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 72000);
  auto clip = AudioClip::LoadAll("sounds")[0];
  ASSERT_TRUE(clip->streamed());
  AudioSource* s = test::MakeSource(clip);
  s->SetLoop(true);
  s->Play();
  // 20 s: twice round and 16,000 samples into the third pass, with no sample lost at the seams.
  engine_->RunFor(20.0);
  EXPECT_TRUE(s->isPlaying());
  // One frame at 8000 Hz is 133.3 samples, so 134 allows for a run that ends one frame early or
  // late.
  EXPECT_NEAR(s->timeSamples(), 16000, 134);  // within the frame the 20 s ended in
  const int before = s->timeSamples();
  engine_->RunFrames(60);
  // Sixty frames are exactly one second, 8000 samples, so no tolerance is needed from one reading
  // to the next; the remainder covers a wrap at the clip's end.
  EXPECT_EQ(s->timeSamples(), (before + 8000) % 72000);
  EXPECT_FALSE(clip->decoded());
}

TEST_F(AudioClipTest, TheReaderDecodesInChunksExactlyAsAWholeDecodeAndWrapsWithoutAGap) {
  WriteTone(sounds_ / "Loop.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050, 5000);
  auto clip = AudioClip::Load("sounds/Loop");
  ASSERT_NE(clip, nullptr);
  auto reader = AudioClipReader::Open(*clip);
  ASSERT_NE(reader, nullptr);
  const auto whole = clip->data();
  const int ch = clip->channels();
  // Chunks that do not divide the clip: the wraps fall inside chunks.
  std::vector<int16_t> chunk(1700 * ch);
  // Nine chunks of 1700 make 15300 frames of a 5000-frame clip, so the wraps at 5000, 10000 and
  // 15000 fall inside the third, sixth and ninth chunks.
  for (int pass = 0; pass < 9; ++pass) {
    const int64_t from = reader->position();
    ASSERT_EQ(reader->Read(chunk.data(), 1700, true), 1700);
    for (int i = 0; i < 1700 * ch; ++i) {
      // The reader's position counts frames while the data counts single values, hence the factor
      // ch before the remainder is taken.
      const size_t at = static_cast<size_t>(((from * ch + i) % (5000 * ch)));
      ASSERT_EQ(chunk[i], whole[at]) << "pass " << pass << " value " << i;
    }
  }
  // Without a loop it stops at the end; a seek goes back into the clip.
  reader->Seek(4000);
  // From 4000 only 1000 of the 5000 frames are left, so the read comes back short, and the next
  // one returns 0.
  EXPECT_EQ(reader->Read(chunk.data(), 1700, false), 1000);
  EXPECT_EQ(reader->Read(chunk.data(), 1700, false), 0);
  reader->Seek(10);
  EXPECT_EQ(reader->Read(chunk.data(), 1, false), 1);
  EXPECT_EQ(chunk[0], whole[10 * ch]);
  EXPECT_EQ(AudioClipReader::Open(*test::Tone(1.0)), nullptr);  // made in code: no file
}

TEST_F(AudioClipTest, ASourceFromASceneFilePlaysItsClipOnAwakeAndCopiesWithIt) {
  WriteTone(sounds_ / "Tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 8000);
  // Makes the "AudioSource" type named in the template known before the template is used.
  RegisterAudioComponents();
  std::string error;
  auto doc = Template::Parse(R"({"objects": [{"id": 1, "name": "Jukebox",
      "components": [{"type": "AudioSource", "id": 2, "fields": {
        "clip": "sounds/Tone", "volume": 0.5, "pitch": 2, "loop": true,
        "ignoreListenerPause": true}}]}]})",
                             "test", &error);
  ASSERT_TRUE(doc) << error;
  auto* s = Instantiate(doc)->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_EQ(s->clip()->name(), "Tone");
  EXPECT_EQ(s->volume(), 0.5f);
  EXPECT_TRUE(s->loop());
  EXPECT_TRUE(s->ignoreListenerPause());
  EXPECT_TRUE(s->isPlaying());  // playOnAwake by default
  engine_->RunFrames(60);       // one second at pitch 2: twice round the loop
  EXPECT_TRUE(s->isPlaying());
  // One second at pitch 2 plays 16000 samples of an 8000-sample clip, which ends exactly at the
  // start again.
  EXPECT_EQ(s->timeSamples(), 0);

  // Set on the live source after loading, so finding it on the copy shows that the present state
  // is copied and not the template's.
  s->SetMute(true);
  auto* copy = Instantiate(s->gameObject())->GetComponent<AudioSource>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->clip(), s->clip());
  EXPECT_TRUE(copy->mute());
  EXPECT_EQ(copy->pitch(), 2.f);
  engine_->RunFrames(15);
  // Fifteen frames are 0.25 s, and 0.25 times 8000 times 2 is 4000. The original stood at 0 when
  // the copy was made, so both arrive at the same number.
  EXPECT_EQ(copy->timeSamples(), 4000);  // its own voice, started when it was made
  EXPECT_EQ(s->timeSamples(), 4000);
}

}  // namespace
}  // namespace platform
