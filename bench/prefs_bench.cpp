// Saving and loading a store of the size a long-played game reaches. Save is dominated by the
// two fsyncs, so its figure says more about the disk than about the code; run it on the disk
// the data folder lives on.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/prefs.h"

namespace {

constexpr int kKeys = 200;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void Fill(platform::PrefsStore& s) {
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = "level" + std::to_string(k / 3) + ".field" + std::to_string(k);
    if (k % 3 == 0)
      s.SetInt(key, k * 1000);
    else if (k % 3 == 1)
      s.SetFloat(key, static_cast<float>(k) / 7.f);
    else
      s.SetString(key, "upgrade bought at " + std::to_string(k));
  }
}

void BM_PrefsSave(benchmark::State& state) {
  TempFolder folder;
  if (folder.path().empty()) return state.SkipWithError("no temporary folder");
  platform::PrefsStore s(folder.path() + "/prefs.json");
  Fill(s);
  int32_t round = 0;
  for (auto _ : state) {
    s.SetInt("round", ++round);
    if (!s.Save()) return state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

void BM_PrefsLoad(benchmark::State& state) {
  TempFolder folder;
  if (folder.path().empty()) return state.SkipWithError("no temporary folder");
  const std::string path = folder.path() + "/prefs.json";
  platform::PrefsStore written(path);
  Fill(written);
  if (!written.Save()) return state.SkipWithError("save failed");
  platform::PrefsStore s(path);
  for (auto _ : state) {
    s.Load();
    benchmark::DoNotOptimize(s.size());
  }
  if (s.size() != kKeys) state.SkipWithError("load lost keys");
}
BENCHMARK(BM_PrefsLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
