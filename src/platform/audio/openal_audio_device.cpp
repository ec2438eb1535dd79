#include "platform/audio/openal_audio_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/audio/openal_library.h"
#include "platform/core/engine.h"
#include "platform/core/main_loop.h"

#if defined(RC_HAVE_ALSA)
#include <alsa/asoundlib.h>
#endif

namespace platform {

namespace {
// Only used once Open has loaded the library.
const OpenAlLibrary& AL() {
  return *OpenAlLibrary::Get();
}
ALCdevice* Dev(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
  return static_cast<ALCcontext*>(p);
}
#if defined(RC_HAVE_ALSA)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA and OpenAL Soft each print their own lines to stderr before we
// log one clear warning; a child's parent gains nothing from them. ALSOFT_LOGLEVEL set by a
// developer still wins.
void QuietenBackEndMessages() {
  static bool done = false;
  if (done) return;
  done = true;
#if defined(RC_HAVE_ALSA)
  snd_lib_error_set_handler(&IgnoreAlsaMessage);
#endif
  ::setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
}

ALint SourceState(ALuint source) {
  ALint state = AL_INITIAL;
  AL().alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}
// About a quarter of a second a buffer at 32 kHz; four give a second of slack for the thread.
constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 8192;
constexpr auto kRefillPeriod = std::chrono::milliseconds(25);
}  // namespace

struct OpenALAudioDevice::Stream {
  std::unique_ptr<AudioClipReader> reader;
  ALuint buffers[kStreamBuffers] = {};
  struct Queued {
    ALuint id;
    int64_t start;  // clip frame of the buffer's first sample
    int frames;
  };
  std::deque<Queued> queued;  // in play order
  std::vector<ALuint> free;
  std::vector<int16_t> scratch;
  bool ended = false;  // a non-looping clip's last frames are queued
  ~Stream() { AL().alDeleteBuffers(kStreamBuffers, buffers); }
};

namespace {
// The default device being opened ahead, once for the process.
struct OpenedAhead {
  std::thread thread;
  std::unique_ptr<OpenALAudioDevice> device;
  std::string error;
  ~OpenedAhead() {
    if (thread.joinable()) thread.join();
    // Never taken (a start that failed before its sound): left to the process's exit, which
    // no engine context outlives.
    (void)device.release();
  }
};
OpenedAhead& Ahead() {
  static OpenedAhead ahead;
  return ahead;
}
}  // namespace

void OpenALAudioDevice::OpenAhead() {
  OpenedAhead& a = Ahead();
  if (a.thread.joinable() || a.device) return;
  QuietenBackEndMessages();  // sets the environment: not while another thread may read it
  a.thread = std::thread([&a] { a.device = OpenNow({}, &a.error); });
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open(const std::string& device_name,
                                                           std::string* error) {
  OpenedAhead& a = Ahead();
  if (a.thread.joinable()) {
    a.thread.join();
    std::unique_ptr<OpenALAudioDevice> device = std::move(a.device);
    if (device_name.empty()) {
      if (!device && error) *error = a.error;
      return device;
    }
    // Another device asked for: the one opened ahead goes first (one current context).
  }
  return OpenNow(device_name, error);
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenNow(const std::string& device_name,
                                                              std::string* error) {
  const char* why = nullptr;
  if (!OpenAlLibrary::Get(&why)) {
    if (error) *error = why;
    return nullptr;
  }
  QuietenBackEndMessages();
  ALCdevice* dev = AL().alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
  if (!dev) {
    if (error)
      *error = device_name.empty() ? "no default device" : "no device \"" + device_name + "\"";
    return nullptr;
  }
  ALCcontext* ctx = AL().alcCreateContext(dev, nullptr);
  if (!ctx || !AL().alcMakeContextCurrent(ctx)) {
    if (ctx) AL().alcDestroyContext(ctx);
    AL().alcCloseDevice(dev);
    if (error) *error = "no context";
    return nullptr;
  }
  std::unique_ptr<OpenALAudioDevice> d(new OpenALAudioDevice());
  d->device_ = dev;
  d->context_ = ctx;
  if (const ALCchar* name = AL().alcGetString(dev, ALC_DEVICE_SPECIFIER)) d->device_name_ = name;
  // A flat 2D mix: every sound at the listener, none fading with distance.
  AL().alDistanceModel(AL_NONE);
  AL().alListenerf(AL_GAIN, 1.f);
  // Without threads (a browser page) the streams are refilled before every frame instead.
  if (ThreadsAvailable())
    d->streamer_ = std::thread([p = d.get()] { p->StreamLoop(); });
  else
    AddFrameStep(d.get(), [p = d.get()] { p->RefillStreams(); });
  return d;
}

OpenALAudioDevice::~OpenALAudioDevice() {
  RemoveFrameStep(this);
  {
    auto lock = Lock();
    quit_ = true;
  }
  wake_.notify_all();
  if (streamer_.joinable()) streamer_.join();
  for (Voice& v : voices_.all())
    if (v.in_use) {
      AL().alSourceStop(v.source);
      DropStream(v);
      AL().alDeleteSources(1, &v.source);
    }
  for (auto& [serial, buffer] : buffers_)
    AL().alDeleteBuffers(1, &buffer.id);
  AL().alcMakeContextCurrent(nullptr);
  AL().alcDestroyContext(Ctx(context_));
  AL().alcCloseDevice(Dev(device_));
}

void OpenALAudioDevice::StreamLoop() {
  auto lock = Lock();
  while (!quit_) {
    RefillStreams();
    wake_.wait_for(lock, kRefillPeriod, [this] { return quit_; });
  }
}

void OpenALAudioDevice::RefillStreams() {
  auto lock = Lock();
  for (Voice& v : voices_.all())
    if (v.in_use && v.stream && v.state == VoiceState::Playing) Refill(v);
}

void OpenALAudioDevice::DropStream(Voice& v) {
  if (!v.stream) return;
  AL().alSourcei(v.source, AL_BUFFER, 0);
  v.stream.reset();
}

void OpenALAudioDevice::Prime(Voice& v, double position) {
  Stream& st = *v.stream;
  AL().alSourceStop(v.source);
  AL().alSourcei(v.source, AL_BUFFER, 0);  // unqueues everything of a stopped source
  st.queued.clear();
  st.free.assign(st.buffers, st.buffers + kStreamBuffers);
  st.ended = false;
  st.reader->Seek(static_cast<int64_t>(position));
  Refill(v);
}

void OpenALAudioDevice::Refill(Voice& v) {
  Stream& st = *v.stream;
  ALint processed = 0;
  AL().alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !st.queued.empty(); --processed) {
    ALuint id = 0;
    AL().alSourceUnqueueBuffers(v.source, 1, &id);
    st.queued.pop_front();
    st.free.push_back(id);
  }
  const int channels = v.clip->channels();
  const int64_t total = v.clip->samples();
  st.scratch.resize(static_cast<size_t>(kStreamFrames) * channels);
  while (!st.free.empty() && !st.ended) {
    const int64_t start = st.reader->position() % total;
    const int n = st.reader->Read(st.scratch.data(), kStreamFrames, v.loop);
    if (n < kStreamFrames) st.ended = true;
    if (n <= 0) break;
    const ALuint id = st.free.back();
    st.free.pop_back();
    AL().alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, st.scratch.data(),
                      n * channels * static_cast<ALsizei>(sizeof(int16_t)), v.clip->frequency());
    AL().alSourceQueueBuffers(v.source, 1, &id);
    st.queued.push_back({id, start, n});
  }
  // Starved (the thread was held up): carry on from what is queued now.
  if (v.state == VoiceState::Playing && Sounding(v) && SourceState(v.source) == AL_STOPPED &&
      !st.queued.empty())
    AL().alSourcePlay(v.source);
}

double OpenALAudioDevice::StreamPosition(const Voice& v) {
  ALint offset = 0;
  AL().alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the first buffer still queued, which may lie before a loop's wrap.
  int64_t left = offset;
  for (const Stream::Queued& q : v.stream->queued) {
    if (left < q.frames) return static_cast<double>((q.start + left) % v.clip->samples());
    left -= q.frames;
  }
  return v.pending_position;
}

int OpenALAudioDevice::CreateVoice() {
  auto lock = Lock();
  ALuint source = 0;
  AL().alGetError();
  AL().alGenSources(1, &source);
  if (AL().alGetError() != AL_NO_ERROR) return -1;
  AL().alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  AL().alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
  const int id = voices_.Acquire();
  voices_.Get(id)->source = source;
  return id;
}

void OpenALAudioDevice::ReleaseVoice(int voice) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v) return;
  AL().alSourceStop(v->source);
  DropStream(*v);
  AL().alDeleteSources(1, &v->source);
  voices_.Release(voice);
}

OpenALAudioDevice::Voice* OpenALAudioDevice::Get(int voice) {
  return voices_.Get(voice);
}

uint32_t OpenALAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = buffers_.find(clip->serial()); it != buffers_.end()) return it->second.id;
  // A new clip is rare: a good moment to drop the buffers of clips nobody holds any more
  // (no voice can be using them, voices hold their clip).
  std::erase_if(buffers_, [](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    AL().alDeleteBuffers(1, &entry.second.id);
    return true;
  });
  ALuint id = 0;
  AL().alGetError();
  AL().alGenBuffers(1, &id);
  if (AL().alGetError() != AL_NO_ERROR) return 0;
  const auto pcm = clip->data();
  AL().alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                    static_cast<ALsizei>(pcm.size_bytes()), clip->frequency());
  if (AL().alGetError() != AL_NO_ERROR) {
    AL().alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_.emplace(clip->serial(), Buffer{clip, id});
  return id;
}

bool OpenALAudioDevice::Sounding(const Voice& v) const {
  const float rate = std::fabs(v.pitch) * (v.scaled_time ? v.time_scale : 1.f);
  return v.state == VoiceState::Playing && v.clip && rate > 0.f &&
         !(listener_paused_ && !v.ignore_listener_pause);
}

void OpenALAudioDevice::Apply(Voice& v) {
  const ALint al = SourceState(v.source);
  if (v.state == VoiceState::Stopped) {
    if (al != AL_INITIAL) AL().alSourceRewind(v.source);
    return;
  }
  if (Sounding(v)) {
    if (al == AL_PLAYING) return;
    if (v.stream) {
      // A stream starts from a queue decoded at its position; a paused one resumes.
      if (al != AL_PAUSED) Prime(v, v.pending_position);
    } else if (al != AL_PAUSED && v.pending_position > 0) {
      // An offset set before play is where OpenAL starts; on a paused source play resumes.
      AL().alSourcef(v.source, AL_SAMPLE_OFFSET, static_cast<float>(v.pending_position));
    }
    AL().alSourcePlay(v.source);
    return;
  }
  // Paused or held: a voice never started keeps its start in pending_position.
  if (al == AL_PLAYING) AL().alSourcePause(v.source);
}

void OpenALAudioDevice::ApplyPitch(Voice& v) {
  const float rate = std::fabs(v.pitch) * (v.scaled_time ? v.time_scale : 1.f);
  if (rate > 0.f) AL().alSourcef(v.source, AL_PITCH, std::min(rate, 100.f));
}

void OpenALAudioDevice::SetClip(int voice, std::shared_ptr<const AudioClip> clip) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v) return;
  AL().alSourceStop(v->source);
  AL().alSourceRewind(v->source);
  DropStream(*v);
  // A file that cannot be read plays nothing (its clip logged why, once).
  if (clip && !clip->readable()) clip = nullptr;
  if (clip && clip->streamed()) {
    auto stream = std::make_unique<Stream>();
    stream->reader = AudioClipReader::Open(*clip);
    AL().alGetError();
    if (stream->reader) AL().alGenBuffers(kStreamBuffers, stream->buffers);
    if (!stream->reader || AL().alGetError() != AL_NO_ERROR) {
      std::fill(std::begin(stream->buffers), std::end(stream->buffers), 0u);
      clip = nullptr;
    } else {
      v->stream = std::move(stream);
    }
    AL().alSourcei(v->source, AL_BUFFER, 0);
    AL().alSourcei(v->source, AL_LOOPING, AL_FALSE);  // the stream loops, not the queue
    v->clip = std::move(clip);
    v->state = VoiceState::Stopped;
    v->pending_position = 0;
    return;
  }
  const ALuint buffer = clip ? BufferFor(clip) : 0;
  AL().alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  AL().alSourcei(v->source, AL_LOOPING, v->loop ? AL_TRUE : AL_FALSE);
  v->clip = buffer ? std::move(clip) : nullptr;
  v->state = VoiceState::Stopped;
  v->pending_position = 0;
}

void OpenALAudioDevice::Play(int voice) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v || !v->clip) return;
  State(voice);  // notices a natural end first, so a finished voice starts over
  v->state = VoiceState::Playing;
  Apply(*v);
}

void OpenALAudioDevice::Pause(int voice) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v || State(voice) != VoiceState::Playing) return;
  const ALint al = SourceState(v->source);
  if (al == AL_INITIAL || al == AL_STOPPED) v->pending_position = Position(voice);
  v->state = VoiceState::Paused;
  Apply(*v);
}

void OpenALAudioDevice::Stop(int voice) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v) return;
  v->state = VoiceState::Stopped;
  v->pending_position = 0;
  Apply(*v);
}

VoiceState OpenALAudioDevice::State(int voice) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v) return VoiceState::Stopped;
  if (v->state == VoiceState::Playing && Sounding(*v) && SourceState(v->source) == AL_STOPPED) {
    if (v->stream) {
      Refill(*v);  // starved rather than finished: it plays on
      if (SourceState(v->source) == AL_PLAYING) return v->state;
    }
    v->state = VoiceState::Stopped;
    v->pending_position = 0;
    AL().alSourceRewind(v->source);
  }
  return v->state;
}

double OpenALAudioDevice::Position(int voice) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v || State(voice) == VoiceState::Stopped) return v ? v->pending_position : 0.0;
  const ALint al = SourceState(v->source);
  if (al != AL_PLAYING && al != AL_PAUSED) return v->pending_position;
  if (v->stream) return StreamPosition(*v);
  ALfloat offset = 0;
  AL().alGetSourcef(v->source, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

void OpenALAudioDevice::SetPosition(int voice, double samples) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v || !v->clip) return;
  const double total = v->clip->samples();
  samples = std::isfinite(samples) ? std::clamp(samples, 0.0, total) : 0.0;
  const ALint al = SourceState(v->source);
  if (v->stream && (al == AL_PLAYING || al == AL_PAUSED)) {
    Prime(*v, samples);  // decode from there; the source keeps its playing or paused state
    AL().alSourcePlay(v->source);
    if (al == AL_PAUSED) AL().alSourcePause(v->source);
  } else if (al == AL_PLAYING || al == AL_PAUSED) {
    AL().alSourcef(v->source, AL_SAMPLE_OFFSET, static_cast<float>(samples));
  } else {
    v->pending_position = samples;
  }
}

void OpenALAudioDevice::SetGain(int voice, float gain) {
  auto lock = Lock();
  if (Voice* v = Get(voice)) {
    v->gain = std::max(0.f, gain);
    AL().alSourcef(v->source, AL_GAIN, v->gain);
  }
}

void OpenALAudioDevice::SetPitch(int voice, float pitch) {
  auto lock = Lock();
  if (Voice* v = Get(voice)) {
    v->pitch = std::isfinite(pitch) ? pitch : 0.f;
    ApplyPitch(*v);
    Apply(*v);
  }
}

void OpenALAudioDevice::SetLoop(int voice, bool loop) {
  auto lock = Lock();
  if (Voice* v = Get(voice)) {
    v->loop = loop;
    // A stream's reader wraps at the clip's end; looping its queue would repeat a chunk.
    AL().alSourcei(v->source, AL_LOOPING, loop && !v->stream ? AL_TRUE : AL_FALSE);
  }
}

void OpenALAudioDevice::SetIgnoreListenerPause(int voice, bool ignore) {
  auto lock = Lock();
  if (Voice* v = Get(voice)) {
    v->ignore_listener_pause = ignore;
    Apply(*v);
  }
}

void OpenALAudioDevice::SetScaledTime(int voice, bool scaled) {
  auto lock = Lock();
  if (Voice* v = Get(voice)) {
    v->scaled_time = scaled;
    SyncTimeScale(voice);
  }
}

void OpenALAudioDevice::SyncTimeScale(int voice) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v) return;
  const float scale = static_cast<float>(Engine::Current().time().time_scale);
  if (!v->scaled_time && v->time_scale == 1.f) return;
  v->time_scale = v->scaled_time ? std::max(0.f, scale) : 1.f;
  ApplyPitch(*v);
  Apply(*v);
}

void OpenALAudioDevice::SetListenerPause(bool paused) {
  auto lock = Lock();
  if (paused == listener_paused_) return;
  // Voices that end while the listener is paused are noticed before the change.
  for (size_t i = 0; i < voices_.all().size(); ++i)
    if (voices_.all()[i].in_use) State(static_cast<int>(i));
  listener_paused_ = paused;
  for (Voice& v : voices_.all())
    if (v.in_use && v.state == VoiceState::Playing) Apply(v);
}

void OpenALAudioDevice::SetListenerGain(float gain) {
  auto lock = Lock();
  AL().alListenerf(AL_GAIN, std::max(0.f, gain));
}

float OpenALAudioDevice::Audible(int voice) {
  auto lock = Lock();
  Voice* v = Get(voice);
  if (!v || State(voice) != VoiceState::Playing || !Sounding(*v)) return 0.f;
  ALfloat listener = 1.f;
  AL().alGetListenerf(AL_GAIN, &listener);
  return v->gain * listener;
}

}  // namespace platform
