// The frame cost of sounds played through the framework's audio controller on the simulated
// device: 32 sounds whose end monitors poll every frame, and 100 requests started in one frame
// from the group pools. "allocs_per_frame" counts heap allocations over the timed frames;
// global operator new is replaced by a counting one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

#include "alloc_counter.h"

namespace {

using framework::AudioControllerBase;
using framework::PlayingSound;
using platform::AudioClip;
using platform::Engine;
using platform::EngineOptions;

constexpr int kWarmUpFrames = 100;

EngineOptions BenchOptions() {
  EngineOptions o;
  o.persistent_prefs = false;  // a simulated clock at 1/60 s, no files
  return o;
}

std::shared_ptr<AudioClip> Tone(const char* name, double seconds) {
  const int rate = 8000;
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(6000 * std::sin(i * 0.1));
  return AudioClip::Create(name, 1, rate, std::move(pcm));
}

// 32 sounds that outlast the run (a very low pitch stretches a clip over millions of frames),
// each with its end monitor asking the source every frame.
void BM_ControllerFrameWith32PlayingSounds(benchmark::State& state) {
  Engine engine(BenchOptions());
  auto clip = Tone("Long", 500.0);
  std::vector<PlayingSound> sounds;
  for (int i = 0; i < 32; ++i)
    sounds.push_back(AudioControllerBase::Play({clip}).Volume(0.5f).Pitch(0.001f).Start());
  engine.RunFrames(kWarmUpFrames);
  const uint64_t before = AllocationCount();
  float left = 0;
  for (auto _ : state) {
    engine.RunFrame();
    left += sounds.back().TimeLeft();
  }
  ReportAllocsPerFrame(state, before);
  state.counters["playing"] =
      static_cast<double>(AudioControllerBase::GetGroup(0).GetAllPlaying().size());
  benchmark::DoNotOptimize(left);
}
BENCHMARK(BM_ControllerFrameWith32PlayingSounds)->Unit(benchmark::kMicrosecond);

// 100 requests started in one frame on pooled streams (the pool is grown beforehand), the
// frame, then the group released for the next round.
void BM_ControllerStart100SoundsInOneFrame(benchmark::State& state) {
  Engine engine(BenchOptions());
  auto a = Tone("A", 0.5), b = Tone("B", 0.7);
  for (int i = 0; i < 100; ++i)
    AudioControllerBase::Play({a}).Start();
  AudioControllerBase::Release();
  engine.RunFrames(kWarmUpFrames);
  int round = 0;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 100; ++i)
      AudioControllerBase::Play({round % 2 ? b : a}).Volume(0.8f).Pitch(1.25f).Start();
    engine.RunFrame();
    AudioControllerBase::Release();
  }
  ReportAllocsPerFrame(state, before);
  state.counters["pool"] = static_cast<double>(AudioControllerBase::GetGroup(0).elements.size());
}
BENCHMARK(BM_ControllerStart100SoundsInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
