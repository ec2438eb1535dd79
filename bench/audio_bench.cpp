// The frame cost of the audio engine layer on the simulated device: voices that keep playing
// while a monitor asks each for its state every frame (what the framework's end monitors do),
// and a burst of sounds started in one frame. "allocs_per_frame" counts heap allocations over
// the timed frames; global operator new is replaced by a counting one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

#include "alloc_counter.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;
using platform::Engine;
using platform::EngineOptions;
using platform::GameObject;

constexpr int kWarmUpFrames = 100;

EngineOptions BenchOptions() {
  EngineOptions o;
  o.persistent_prefs = false;  // a simulated clock at 1/60 s, no files
  return o;
}

std::shared_ptr<AudioClip> Tone(double seconds) {
  const int rate = 22050;
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(6000 * std::sin(i * 0.1));
  return AudioClip::Create("tone", 1, rate, std::move(pcm));
}

std::vector<AudioSource*> Sources(int count, const std::shared_ptr<AudioClip>& clip) {
  std::vector<AudioSource*> out;
  for (int i = 0; i < count; ++i) {
    auto* s = GameObject::Create("Voice")->AddComponent<AudioSource>();
    s->SetClip(clip);
    out.push_back(s);
  }
  return out;
}

// 32 looping voices; each frame every one is asked whether it plays and where it is.
void BM_FrameWith32PlayingVoices(benchmark::State& state) {
  Engine engine(BenchOptions());
  auto sources = Sources(32, Tone(2.0));
  for (AudioSource* s : sources) {
    s->SetLoop(true);
    s->Play();
  }
  engine.RunFrames(kWarmUpFrames);
  double sum = 0;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    engine.RunFrame();
    for (AudioSource* s : sources)
      if (s->isPlaying()) sum += s->time() + s->timeSamples();
  }
  ReportAllocsPerFrame(state, before);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FrameWith32PlayingVoices)->Unit(benchmark::kMicrosecond);

// 100 sources (made beforehand, as pools are) started in one frame, with a new clip, volume and
// pitch each, then the frame.
void BM_Start100SoundsInOneFrame(benchmark::State& state) {
  Engine engine(BenchOptions());
  auto a = Tone(0.5), b = Tone(0.7);
  auto sources = Sources(100, a);
  for (AudioSource* s : sources)
    s->Play();  // voices are made on first play, as a pool's are
  engine.RunFrames(kWarmUpFrames);
  int round = 0;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    ++round;
    for (AudioSource* s : sources) {
      s->SetClip(round % 2 ? b : a);
      s->SetVolume(0.8f);
      s->SetPitch(round % 3 ? 1.f : 1.25f);
      s->Play();
    }
    engine.RunFrame();
  }
  ReportAllocsPerFrame(state, before);
  benchmark::DoNotOptimize(sources.back()->timeSamples());
}
BENCHMARK(BM_Start100SoundsInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
