/*
 * Lets a component play its clip on a device voice that is only created when playing or
 * positioning first needs one. The setters store their value in the component and pass it on just
 * when a voice exists; Voice() later pushes the stored settings and the clip, so they may be
 * called in any order before the first Play. A changed clip is marked through clip_on_voice_ and
 * reaches the device at the next Voice() call. Destruction hands the voice back.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace platform {

namespace {
AudioDevice& Device() {
  return AudioSystem::device();
}
float Gain(float volume, bool mute) {
  return mute ? 0.f : volume;
}
}  // namespace

AudioSource::~AudioSource() {
  // Objects torn down without OnDestroy (engine shutdown) must not leak device voices.
  if (Engine::CurrentOrNull()) ReleaseVoice();
}

void AudioSource::Fields(FieldVisitor& f) {
  // SetClip leaves clip_ref_ alone, so it is rebuilt from the current clip before writing.
  if (!f.reading()) clip_ref_ = AssetRef<AudioClip>(clip_, clip_ ? clip_->path() : std::string());
  f.Field("clip", clip_ref_);
  f.Field("volume", volume_);
  f.Field("pitch", pitch_);
  f.Field("loop", loop_);
  f.Field("mute", mute_);
  f.Field("playOnAwake", play_on_awake_);
  f.Field("ignoreListenerPause", ignore_listener_pause_);
  f.Field("useScaledTime", use_scaled_time_);
  if (f.reading()) {
    clip_ = clip_ref_.shared();
    // Tested for finiteness first because std::clamp lets NaN through. A loaded 1.7 becomes 1.
    volume_ = std::isfinite(volume_) ? std::clamp(volume_, 0.f, 1.f) : 1.f;
    if (!std::isfinite(pitch_)) pitch_ = 1.f;
    // An existing voice still holds the clip from before the load: it is stopped now and gets the
    // new one from the next Voice() call.
    clip_on_voice_ = false;
    if (voice_ >= 0) {
      device_->Stop(voice_);
      ApplySettings();
    }
  }
}

int AudioSource::Voice() {
  // After one failure voice_failed_ stays set, so later calls return -1 without asking the device
  // or logging again.
  if (voice_ < 0 && !voice_failed_) {
    device_ = &Device();
    voice_ = device_->CreateVoice();
    if (voice_ < 0) {
      device_ = nullptr;
      voice_failed_ = true;
      Log::Error("Audio: no voice left on the sound device for \"" + gameObject()->name() + "\"");
      return -1;
    }
    clip_on_voice_ = false;
    ApplySettings();
  }
  // Done only for a changed clip: the device's SetClip stops and rewinds the voice, which would
  // lose a position set before Play.
  if (voice_ >= 0 && !clip_on_voice_) {
    device_->SetClip(voice_, clip_);
    clip_on_voice_ = true;
  }
  return voice_;
}

// Needs a live voice, since device_ is null without one.
void AudioSource::ApplySettings() {
  AudioDevice& d = *device_;
  d.SetGain(voice_, Gain(volume_, mute_));
  d.SetPitch(voice_, pitch_);
  d.SetLoop(voice_, loop_);
  d.SetIgnoreListenerPause(voice_, ignore_listener_pause_);
  d.SetScaledTime(voice_, use_scaled_time_);
}

void AudioSource::ReleaseVoice() {
  // Makes a second call harmless: the destructor may run after OnDestroy has already released the
  // voice.
  if (voice_ < 0) return;
  device_->ReleaseVoice(voice_);
  device_ = nullptr;
  voice_ = -1;
  clip_on_voice_ = false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  clip_on_voice_ = false;
  if (voice_ >= 0) device_->Stop(voice_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  if (voice_ >= 0) device_->SetGain(voice_, Gain(volume_, mute_));
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? pitch : 1.f;
  if (voice_ >= 0) device_->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ >= 0) device_->SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_ >= 0) device_->SetGain(voice_, Gain(volume_, mute_));
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
  ignore_listener_pause_ = ignore;
  if (voice_ >= 0) device_->SetIgnoreListenerPause(voice_, ignore);
}

void AudioSource::SetUseScaledTime(bool scaled) {
  use_scaled_time_ = scaled;
  if (voice_ >= 0) device_->SetScaledTime(voice_, scaled);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source \"" + gameObject()->name() + "\"");
    return;
  }
  if (!clip_) return;
  const int v = Voice();
  if (v < 0) return;
  AudioDevice& d = *device_;
  // A stopped voice keeps its position, so SetTime(2) on a 44100 Hz clip makes Play start at
  // sample 88200; a playing or paused one goes back to 0.
  if (d.State(v) != VoiceState::Stopped) d.SetPosition(v, 0);
  d.Play(v);
}

void AudioSource::Pause() {
  if (voice_ >= 0) device_->Pause(voice_);
}

void AudioSource::UnPause() {
  // The state test matters because the device's Play would also start a stopped voice.
  if (voice_ >= 0 && device_->State(voice_) == VoiceState::Paused) device_->Play(voice_);
}

void AudioSource::Stop() {
  if (voice_ >= 0) device_->Stop(voice_);
}

bool AudioSource::isPlaying() const {
  return voice_ >= 0 && device_->State(voice_) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
  return voice_ >= 0 && device_->State(voice_) == VoiceState::Paused;
}

double AudioSource::PositionSamples() const {
  // Until the new clip is handed over, the voice's position belongs to the old one, so 0 is
  // reported.
  return voice_ >= 0 && clip_on_voice_ ? device_->Position(voice_) : 0.0;
}

float AudioSource::time() const {
  const AudioClip* c = clip_.get();
  return c && c->frequency() > 0 ? static_cast<float>(PositionSamples() / c->frequency()) : 0.f;
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* c = clip_.get();
  if (!c) return;
  // Creates the voice if needed, so a start can be picked before the first Play. 1.5 s at 32000 Hz
  // asks for sample 48000.
  const int v = Voice();
  if (v >= 0) device_->SetPosition(v, static_cast<double>(seconds) * c->frequency());
}

int AudioSource::timeSamples() const {
  const double pos = PositionSamples();
  // Sums of frame times land a hair below whole samples; do not lose one to that.
  const double whole = std::round(pos);
  // 47999.9999999 gives 48000, while 47999.6 is floored to 47999.
  return static_cast<int>(std::fabs(pos - whole) < 1e-6 ? whole : std::floor(pos));
}

void AudioSource::SetTimeSamples(int samples) {
  if (!clip_) return;
  const int v = Voice();
  if (v >= 0) device_->SetPosition(v, samples);
}

float AudioSource::audibleVolume() const {
  return voice_ >= 0 ? device_->Audible(voice_) : 0.f;
}

void AudioSource::OnEnable() {
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  ReleaseVoice();
}

void AudioSource::Update() {
  // The time scale can change on any frame, so a source on scaled time passes it on at every
  // update.
  if (use_scaled_time_ && voice_ >= 0) device_->SyncTimeScale(voice_);
}

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>();
}

}  // namespace platform
