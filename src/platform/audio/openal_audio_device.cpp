#include "platform/audio/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

#if defined(RC_HAVE_ALSA)
#include <alsa/asoundlib.h>
#endif

namespace platform {

namespace {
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
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}
}  // namespace

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open(const std::string& device_name,
                                                           std::string* error) {
  QuietenBackEndMessages();
  ALCdevice* dev = alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
  if (!dev) {
    if (error)
      *error = device_name.empty() ? "no default device" : "no device \"" + device_name + "\"";
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    if (error) *error = "no context";
    return nullptr;
  }
  std::unique_ptr<OpenALAudioDevice> d(new OpenALAudioDevice());
  d->device_ = dev;
  d->context_ = ctx;
  if (const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER)) d->device_name_ = name;
  // A flat 2D mix: every sound at the listener, none fading with distance.
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, 1.f);
  return d;
}

OpenALAudioDevice::~OpenALAudioDevice() {
  for (Voice& v : voices_.all())
    if (v.in_use) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
  for (auto& [serial, buffer] : buffers_)
    alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

int OpenALAudioDevice::CreateVoice() {
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return -1;
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
  const int id = voices_.Acquire();
  voices_.Get(id)->source = source;
  return id;
}

void OpenALAudioDevice::ReleaseVoice(int voice) {
  Voice* v = Get(voice);
  if (!v) return;
  alSourceStop(v->source);
  alDeleteSources(1, &v->source);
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
    alDeleteBuffers(1, &entry.second.id);
    return true;
  });
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto pcm = clip->data();
  alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size_bytes()), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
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
    if (al != AL_INITIAL) alSourceRewind(v.source);
    return;
  }
  if (Sounding(v)) {
    if (al == AL_PLAYING) return;
    // An offset set before play is where OpenAL starts; on a paused source play resumes.
    if (al != AL_PAUSED && v.pending_position > 0)
      alSourcef(v.source, AL_SAMPLE_OFFSET, static_cast<float>(v.pending_position));
    alSourcePlay(v.source);
    return;
  }
  // Paused or held: a voice never started keeps its start in pending_position.
  if (al == AL_PLAYING) alSourcePause(v.source);
}

void OpenALAudioDevice::ApplyPitch(Voice& v) {
  const float rate = std::fabs(v.pitch) * (v.scaled_time ? v.time_scale : 1.f);
  if (rate > 0.f) alSourcef(v.source, AL_PITCH, std::min(rate, 100.f));
}

void OpenALAudioDevice::SetClip(int voice, std::shared_ptr<const AudioClip> clip) {
  Voice* v = Get(voice);
  if (!v) return;
  alSourceStop(v->source);
  alSourceRewind(v->source);
  const ALuint buffer = clip ? BufferFor(clip) : 0;
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  v->clip = buffer ? std::move(clip) : nullptr;
  v->state = VoiceState::Stopped;
  v->pending_position = 0;
}

void OpenALAudioDevice::Play(int voice) {
  Voice* v = Get(voice);
  if (!v || !v->clip) return;
  State(voice);  // notices a natural end first, so a finished voice starts over
  v->state = VoiceState::Playing;
  Apply(*v);
}

void OpenALAudioDevice::Pause(int voice) {
  Voice* v = Get(voice);
  if (!v || State(voice) != VoiceState::Playing) return;
  const ALint al = SourceState(v->source);
  if (al == AL_INITIAL || al == AL_STOPPED) v->pending_position = Position(voice);
  v->state = VoiceState::Paused;
  Apply(*v);
}

void OpenALAudioDevice::Stop(int voice) {
  Voice* v = Get(voice);
  if (!v) return;
  v->state = VoiceState::Stopped;
  v->pending_position = 0;
  Apply(*v);
}

VoiceState OpenALAudioDevice::State(int voice) {
  Voice* v = Get(voice);
  if (!v) return VoiceState::Stopped;
  if (v->state == VoiceState::Playing && Sounding(*v) && SourceState(v->source) == AL_STOPPED) {
    v->state = VoiceState::Stopped;
    v->pending_position = 0;
    alSourceRewind(v->source);
  }
  return v->state;
}

double OpenALAudioDevice::Position(int voice) {
  Voice* v = Get(voice);
  if (!v || State(voice) == VoiceState::Stopped) return v ? v->pending_position : 0.0;
  const ALint al = SourceState(v->source);
  if (al != AL_PLAYING && al != AL_PAUSED) return v->pending_position;
  ALfloat offset = 0;
  alGetSourcef(v->source, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

void OpenALAudioDevice::SetPosition(int voice, double samples) {
  Voice* v = Get(voice);
  if (!v || !v->clip) return;
  const double total = v->clip->samples();
  samples = std::isfinite(samples) ? std::clamp(samples, 0.0, total) : 0.0;
  const ALint al = SourceState(v->source);
  if (al == AL_PLAYING || al == AL_PAUSED)
    alSourcef(v->source, AL_SAMPLE_OFFSET, static_cast<float>(samples));
  else
    v->pending_position = samples;
}

void OpenALAudioDevice::SetGain(int voice, float gain) {
  if (Voice* v = Get(voice)) {
    v->gain = std::max(0.f, gain);
    alSourcef(v->source, AL_GAIN, v->gain);
  }
}

void OpenALAudioDevice::SetPitch(int voice, float pitch) {
  if (Voice* v = Get(voice)) {
    v->pitch = std::isfinite(pitch) ? pitch : 0.f;
    ApplyPitch(*v);
    Apply(*v);
  }
}

void OpenALAudioDevice::SetLoop(int voice, bool loop) {
  if (Voice* v = Get(voice)) {
    v->loop = loop;
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void OpenALAudioDevice::SetIgnoreListenerPause(int voice, bool ignore) {
  if (Voice* v = Get(voice)) {
    v->ignore_listener_pause = ignore;
    Apply(*v);
  }
}

void OpenALAudioDevice::SetScaledTime(int voice, bool scaled) {
  if (Voice* v = Get(voice)) {
    v->scaled_time = scaled;
    SyncTimeScale(voice);
  }
}

void OpenALAudioDevice::SyncTimeScale(int voice) {
  Voice* v = Get(voice);
  if (!v) return;
  const float scale = static_cast<float>(Engine::Current().time().time_scale);
  if (!v->scaled_time && v->time_scale == 1.f) return;
  v->time_scale = v->scaled_time ? std::max(0.f, scale) : 1.f;
  ApplyPitch(*v);
  Apply(*v);
}

void OpenALAudioDevice::SetListenerPause(bool paused) {
  if (paused == listener_paused_) return;
  // Voices that end while the listener is paused are noticed before the change.
  for (size_t i = 0; i < voices_.all().size(); ++i)
    if (voices_.all()[i].in_use) State(static_cast<int>(i));
  listener_paused_ = paused;
  for (Voice& v : voices_.all())
    if (v.in_use && v.state == VoiceState::Playing) Apply(v);
}

void OpenALAudioDevice::SetListenerGain(float gain) {
  alListenerf(AL_GAIN, std::max(0.f, gain));
}

float OpenALAudioDevice::Audible(int voice) {
  Voice* v = Get(voice);
  if (!v || State(voice) != VoiceState::Playing || !Sounding(*v)) return 0.f;
  ALfloat listener = 1.f;
  alGetListenerf(AL_GAIN, &listener);
  return v->gain * listener;
}

}  // namespace platform
