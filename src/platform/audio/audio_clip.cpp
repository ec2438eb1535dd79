#include "platform/audio/audio_clip.h"

#include <sndfile.h>

#include <atomic>
#include <filesystem>
#include <map>

#include "platform/core/engine.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::atomic<uint64_t> g_next_serial{1};

struct AudioClipCache {
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> by_path;
};

bool IsSoundFile(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".ogg" || ext == ".wav";
}

bool SafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  for (const auto& part : fs::path(std::string(path)))
    if (part == "..") return false;
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> pcm) {
  if (channels < 1 || channels > 2 || frequency <= 0) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = static_cast<int>(pcm.size() / static_cast<size_t>(channels));
  pcm.resize(static_cast<size_t>(clip->samples_) * channels);
  clip->pcm_ = std::move(pcm);
  clip->serial_ = g_next_serial.fetch_add(1);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file, std::string name) {
  if (name.empty()) name = fs::path(file).stem().string();
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    Log::Error("Audio clip \"" + file + "\" cannot be read: " + why);
    return nullptr;
  };
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) return fail(sf_strerror(nullptr));
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{sf};
  if (info.channels < 1 || info.channels > 2)
    return fail(std::to_string(info.channels) + " channels (mono or stereo only)");
  if (info.samplerate <= 0 || info.frames <= 0) return fail("no samples");
  if (static_cast<double>(info.frames) / info.samplerate > kMaxSeconds)
    return fail("longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds");
  std::vector<int16_t> pcm(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t got = sf_readf_short(sf, pcm.data(), info.frames);
  if (got <= 0) return fail(sf_strerror(sf));
  // Some encoders announce more frames than they deliver; keep what decoded.
  pcm.resize(static_cast<size_t>(got) * info.channels);
  return Create(std::move(name), info.channels, info.samplerate, std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  auto& cache = Statics<AudioClipCache>();
  if (auto it = cache.by_path.find(path); it != cache.by_path.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  if (SafeResourcePath(path)) {
    const std::string base = Engine::Current().assets().resources() + "/" + std::string(path);
    std::error_code ec;
    // Ogg first: it is what the pipeline makes; WAV is for hand-made and test sounds.
    for (const char* ext : {".ogg", ".wav"}) {
      if (!fs::is_regular_file(base + ext, ec)) continue;
      clip = FromFile(base + ext);
      if (clip) clip->path_ = std::string(path);
      break;
    }
  }
  cache.by_path.emplace(std::string(path), clip);
  return clip;
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<AudioClip>> out;
  std::string last;
  for (const std::string& file : Resources::ListFiles(folder)) {
    const fs::path p(file);
    if (!IsSoundFile(p)) continue;
    std::string path = (p.parent_path() / p.stem()).generic_string();
    if (path == last) continue;  // "x.ogg" and "x.wav": Load picks one
    last = path;
    if (auto clip = Load(path)) out.push_back(std::move(clip));
  }
  return out;
}

}  // namespace platform
