/*
 * Turns sound files into shared clips that open their file as late as possible, and reads long
 * ones in chunks. Cached ties a resource path to a clip that is merely listed; header() later
 * opens the file for length and format, and data() opens it again to decode, once header() has
 * settled the sample count. Load asks for the header at once, while LoadAll leaves it unread. An
 * AudioClipReader holds its own file handle, so several readers of one clip keep separate
 * positions.
 */
#include "platform/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/core/asset_files.h"
#include "platform/core/engine.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Starts at 1, so the field's default 0 never names a clip made by Create or Listed.
std::atomic<uint64_t> g_next_serial{1};

struct AudioClipCache {
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> by_path;
};

bool IsSoundFile(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".ogg" || ext == ".wav";
}

// Whole path components are compared, so "a/../b" is refused while "a..b" passes.
bool SafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  for (const auto& part : fs::path(std::string(path)))
    if (part == "..") return false;
  return true;
}

// Closes the file on every early return of its users. The zeroed info matters: libsndfile expects
// format 0 when opening for reading.
struct SndFile {
  SNDFILE* f = nullptr;
  SF_INFO info{};
  explicit SndFile(const std::string& file) { f = sf_open(file.c_str(), SFM_READ, &info); }
  ~SndFile() {
    if (f) sf_close(f);
  }
};

}  // namespace

// An incomplete last frame is dropped: 5 stereo values give 2 samples per channel and pcm is cut
// to 4. The channel check must precede the division.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> pcm) {
  if (channels < 1 || channels > 2 || frequency <= 0) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->header_.channels = channels;
  clip->header_.frequency = frequency;
  clip->header_.samples = static_cast<int>(pcm.size() / static_cast<size_t>(channels));
  pcm.resize(static_cast<size_t>(clip->header_.samples) * channels);
  clip->pcm_ = std::move(pcm);
  clip->decoded_ = true;
  clip->serial_ = g_next_serial.fetch_add(1);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Listed(std::string file, std::string name) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  if (name.empty()) name = fs::path(file).stem().string();
  clip->name_ = std::move(name);
  clip->file_ = std::move(file);
  clip->serial_ = g_next_serial.fetch_add(1);
  return clip;
}

void AudioClip::Fail(const std::string& why) const {
  Log::Error("Audio clip \"" + file_ + "\" cannot be read: " + why);
}

const AudioClip::Header& AudioClip::header() const {
  // A file on its way (a browser fetching a language's voices) is read once it is here; until
  // then the clip has no samples and nothing is logged.
  static const Header kNone;
  if (!header_read_.load(std::memory_order_acquire) && !file_.empty() && FileOnTheWay(file_))
    return kNone;
  std::call_once(header_once_, [this] {
    // Set first, so a failed read counts as done too. Callers arriving meanwhile still wait in
    // call_once, and after a failure header_ keeps its zeros, which readable() reports as false.
    header_read_.store(true, std::memory_order_release);
    if (file_.empty()) return;  // made in code: set at creation
    // Only the header: libsndfile knows the length without decoding.
    SndFile sf(file_);
    const SF_INFO& info = sf.info;
    if (!sf.f) return Fail(sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 2)
      return Fail(std::to_string(info.channels) + " channels (mono or stereo only)");
    if (info.samplerate <= 0 || info.frames <= 0) return Fail("no samples");
    // At 44100 Hz, 26460000 frames are exactly 600 seconds and pass; one more is refused.
    if (static_cast<double>(info.frames) / info.samplerate > kMaxSeconds)
      return Fail("longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds");
    header_ = {static_cast<int>(info.frames), info.samplerate, info.channels};
  });
  return header_;
}

std::span<const int16_t> AudioClip::data() const {
  // Asked before its file has arrived: nothing yet, and asked again later.
  if (!readable()) return pcm_;
  // The readable() call above has already filled header_, so it is used directly here. A failed
  // decode is not repeated: pcm_ stays empty and the error is logged once.
  std::call_once(pcm_once_, [this] {
    if (file_.empty()) return;
    SndFile sf(file_);
    const size_t values = static_cast<size_t>(header_.samples) * header_.channels;
    std::vector<int16_t> pcm(values);
    // Counts frames, not values, hence the multiplication by channels wherever the buffer is
    // indexed.
    const sf_count_t got = sf.f ? sf_readf_short(sf.f, pcm.data(), header_.samples) : 0;
    if (got <= 0) return Fail(sf.f ? sf_strerror(sf.f) : sf_strerror(nullptr));
    // Some encoders announce more frames than they deliver: the rest is silence, so the length
    // stays the one the header gave.
    std::fill(pcm.begin() + got * header_.channels, pcm.end(), int16_t{0});
    pcm_ = std::move(pcm);
    // Published after pcm_ is in place, so a thread that sees decoded() true also sees the
    // samples.
    decoded_.store(true, std::memory_order_release);
  });
  return pcm_;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file, std::string name) {
  auto clip = Listed(file, std::move(name));
  if (!clip->readable() || clip->data().empty()) return nullptr;
  return clip;
}

// Returns the map's own slot, so Load can clear it for later callers. Refused and missing paths
// are stored as null too, which spares another disk search.
std::shared_ptr<AudioClip>& AudioClip::Cached(std::string_view path) {
  auto& cache = Statics<AudioClipCache>();
  if (auto it = cache.by_path.find(path); it != cache.by_path.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  if (SafeResourcePath(path)) {
    const std::string base = Engine::Current().assets().resources() + "/" + std::string(path);
    std::error_code ec;
    // Ogg first: it is what the pipeline makes; WAV is for hand-made and test sounds.
    for (const char* ext : {".ogg", ".wav"}) {
      if (!fs::is_regular_file(base + ext, ec) && !FileOnTheWay(base + ext)) continue;
      clip = Listed(base + ext, {});
      clip->path_ = std::string(path);
      break;
    }
  }
  return cache.by_path.emplace(std::string(path), std::move(clip)).first->second;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  std::shared_ptr<AudioClip>& clip = Cached(path);
  // Remembered as missing: neither opened nor logged again.
  if (clip && !clip->readable()) clip = nullptr;
  return clip;
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<AudioClip>> out;
  std::string last;
  for (const std::string& file : Resources::ListFiles(folder)) {
    const fs::path p(file);
    if (!IsSoundFile(p)) continue;
    std::string path = (p.parent_path() / p.stem()).generic_string();
    // Compares with the previous sound file only, so it relies on both being neighbours in the
    // list; other file types between them do no harm.
    if (path == last) continue;  // "x.ogg" and "x.wav": one clip
    last = path;
    if (const auto& clip = Cached(path)) out.push_back(clip);
  }
  return out;
}

std::unique_ptr<AudioClipReader> AudioClipReader::Open(const AudioClip& clip) {
  // Checking readable() first applies the header's limits on channels and length before the file
  // is opened again.
  if (clip.file().empty() || !clip.readable()) return nullptr;
  SNDFILE* f = nullptr;
  SF_INFO info{};
  f = sf_open(clip.file().c_str(), SFM_READ, &info);
  if (!f) return nullptr;
  std::unique_ptr<AudioClipReader> r(new AudioClipReader());
  r->file_ = f;
  r->channels_ = clip.channels();
  r->total_ = clip.samples();
  return r;
}

AudioClipReader::~AudioClipReader() {
  if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

void AudioClipReader::Seek(int64_t frame) {
  position_ = std::clamp<int64_t>(frame, 0, total_);
  // At the end the file handle is left where it was; Read tests position_ first and either stops
  // or seeks to 0.
  if (position_ >= total_) return;
  sf_seek(static_cast<SNDFILE*>(file_), position_, SEEK_SET);
}

// Each round reads up to the clip's end at most. With 1000 frames in total, position 900 and 300
// wanted, a looping read takes 100, seeks to 0 and takes 200; without loop it returns 100.
int AudioClipReader::Read(int16_t* out, int frames, bool loop) {
  int done = 0;
  while (done < frames) {
    if (position_ >= total_) {
      // An empty clip must leave here even when looping, or the loop would never advance.
      if (!loop || total_ <= 0) break;
      Seek(0);
    }
    const int want = static_cast<int>(std::min<int64_t>(frames - done, total_ - position_));
    int16_t* at = out + static_cast<size_t>(done) * channels_;
    const sf_count_t got = sf_readf_short(static_cast<SNDFILE*>(file_), at, want);
    // Short of what the header announced: silence up to the announced end, as in data().
    std::fill(at + std::max<sf_count_t>(got, 0) * channels_, at + want * channels_, int16_t{0});
    // Advances by the frames wanted, not those delivered, so the position keeps to the header's
    // length and every round makes progress.
    position_ += want;
    done += want;
  }
  return done;
}

}  // namespace platform
