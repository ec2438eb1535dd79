/*
 * Implements a handle that reaches a pooled stream only while the sound it was made for is still
 * playing. The handle stores a weak pointer and the play id read at construction, and stream()
 * compares that id with the stream's current one on each use. Getters and setters go through
 * Checked, which adds a log message and leads to a default value or no action when the sound is
 * over. Setters return the same handle so calls can be chained.
 */
#include "framework/audio/playing_sound.h"

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_stream.h"
#include "framework/audio/audio_stream_container.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/utils.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace framework {

namespace {

// Keeps a coroutine waiting while the sound plays and also while IsValidPlay is false. An empty
// handle therefore waits only for the second condition.
class WaitForSound : public platform::CustomYieldInstruction {
 public:
  explicit WaitForSound(PlayingSound sound) : sound_(std::move(sound)) {}
  bool KeepWaiting() override { return sound_.attached() || !AudioControllerBase::IsValidPlay(); }

 private:
  PlayingSound sound_;
};

}  // namespace

// A null or idle stream leaves the handle empty with play id 0 and warnings off, so chained calls
// on it stay silent.
PlayingSound::PlayingSound(const std::shared_ptr<AudioStream>& stream) {
  if (!stream || !stream->playing) return;
  stream_ = stream;
  play_id_ = stream->play_id();
  allowWarnings = true;
}

AudioStream* PlayingSound::stream() const {
  if (play_id_ == 0) return nullptr;
  AudioStream* s = stream_.lock().get();  // the pool or a playing sound keeps it alive
  // The id check catches reuse: a handle taken at id 7 gives null once the stream plays id 8, even
  // though that stream exists and is playing.
  return s && s->playing && s->play_id() == play_id_ ? s : nullptr;
}

AudioStream* PlayingSound::Checked() const {
  AudioStream* s = stream();
  if (!s && allowWarnings)
    KRYDebugExtensions::Log(KRYDebug::Audio,
                            "Can not access the stream because it is already completed!");
  return s;
}

// Detaches this copy alone. The sound plays on and other copies still reach it.
void PlayingSound::Dispose() {
  stream_.reset();
  play_id_ = 0;
}

// Asks stream() directly, since finding the sound finished is a normal answer here and needs no
// log entry.
bool PlayingSound::IsPlaying() const {
  return stream() != nullptr;
}
bool PlayingSound::IsSequence() const {
  AudioStream* s = Checked();
  return s && s->IsSequence();
}
bool PlayingSound::IsPaused() const {
  AudioStream* s = Checked();
  return s && s->paused;
}
float PlayingSound::Volume() const {
  AudioStream* s = Checked();
  return s ? s->volume_self : 1.f;
}
bool PlayingSound::Mute() const {
  AudioStream* s = Checked();
  return s && s->mute_self;
}
// True only for endless repetition. A sequence with 3 repeats returns false here and 3 from Loops.
bool PlayingSound::Loop() const {
  AudioStream* s = Checked();
  if (!s) return false;
  if (s->sequence_playing) return s->sequence_playing->repeats == -1;
  return s->source() && s->source()->loop();
}
// -1 stands for endless and 0 for no repetition. Outside a sequence the source has only a loop
// flag, so just those two values occur.
int PlayingSound::Loops() const {
  AudioStream* s = Checked();
  if (!s) return 0;
  if (s->sequence_playing) return s->sequence_playing->repeats;
  return s->source() && s->source()->loop() ? -1 : 0;
}
bool PlayingSound::IgnoreListenerPause() const {
  AudioStream* s = Checked();
  return s && s->source() && s->source()->ignoreListenerPause();
}
platform::AudioClip* PlayingSound::Clip() const {
  AudioStream* s = Checked();
  return s && s->source() ? s->source()->clip() : nullptr;
}
float PlayingSound::Length() const {
  AudioStream* s = Checked();
  return s ? s->GetLength() : 0.1f;
}
float PlayingSound::TimeLeft() const {
  AudioStream* s = Checked();
  return s ? s->GetTimeLeft() : 0.1f;
}
float PlayingSound::Time() const {
  AudioStream* s = Checked();
  return s && s->source() ? s->source()->time() : 0.f;
}
float PlayingSound::Pitch() const {
  AudioStream* s = Checked();
  return s ? s->pitch_self : 1.f;
}
AudioMixer PlayingSound::MixerGroup() const {
  AudioStream* s = Checked();
  return s ? s->mixer_group : nullptr;
}
// The output is cleared first, so it is null whenever the result is false. The source must sit on
// the holder of the stream's group, which rules out sources owned by callers.
bool PlayingSound::TryGetSource(platform::AudioSource*& source) const {
  source = nullptr;
  AudioStream* s = Checked();
  if (!s || !s->source() || !s->container || !s->IsAttachedTo(s->container->holder())) return false;
  source = s->source();
  return true;
}

// A negative volume means the default of 1.
const PlayingSound& PlayingSound::Volume(float volume) const {
  if (AudioStream* s = Checked()) s->SetVolume(volume < 0 ? 1.f : volume);
  return *this;
}
const PlayingSound& PlayingSound::Loop(bool loop) const {
  return Loops(loop ? -1 : 0);
}
// Takes the same values that the getter reports: -1 for endless, 0 for a single play.
const PlayingSound& PlayingSound::Loops(int repetitions) const {
  if (AudioStream* s = Checked()) s->SetLoops(repetitions);
  return *this;
}
const PlayingSound& PlayingSound::Mute(bool mute) const {
  if (AudioStream* s = Checked()) s->SetMute(mute);
  return *this;
}
const PlayingSound& PlayingSound::Pitch(float pitch) const {
  if (AudioStream* s = Checked()) s->SetPitch(pitch);
  return *this;
}
// A stream with such a callback is also spared by the group's solo rule, because OnPrepareNewSound
// does not stop streams that have OnComplete listeners. An empty callback is ignored and so has no
// such effect.
const PlayingSound& PlayingSound::OnComplete(std::function<void()> callback) const {
  if (!callback) return *this;
  AudioStream* s = Checked();
  if (!s) {
    // The sound is over, so the callback is queued rather than lost, and it does not run inside
    // this call.
    NextFrameCall::Add(NextFrameCall::Action(std::move(callback)));
    return *this;
  }
  // Only a message in the editor; the callback is added to a looping sound all the same.
  if (Utils::isEditor() && Loop()) s->LogClip(AudioStream::wrongOnCompleteSubscribe);
  s->OnComplete.push_back(std::move(callback));
  return *this;
}
// Falls back to the next frame like OnComplete, but the listener goes into a different list and
// does not shield the stream from the solo rule.
const PlayingSound& PlayingSound::OnStop(std::function<void()> callback) const {
  if (!callback) return *this;
  AudioStream* s = Checked();
  if (!s) {
    NextFrameCall::Add(NextFrameCall::Action(std::move(callback)));
    return *this;
  }
  s->OnStop.Add(SafeEvent<void()>::Listener(std::move(callback)));
  return *this;
}
const PlayingSound& PlayingSound::MixerGroup(AudioMixer group) const {
  if (AudioStream* s = Checked()) s->SetOutputMixerGroup(std::move(group));
  return *this;
}
const PlayingSound& PlayingSound::Time(float seconds) const {
  if (AudioStream* s = Checked(); s && s->source()) s->source()->SetTime(seconds);
  return *this;
}
// SetSmoothVolume takes the duration first, so the arguments swap places here. On a detached
// handle nothing is scheduled and the callback is not called.
const PlayingSound& PlayingSound::FadeVolume(float target, float duration,
                                             std::function<void()> callback) const {
  if (AudioStream* s = Checked()) s->SetSmoothVolume(duration, target, std::move(callback));
  return *this;
}
// Stopping skips the detached-handle warning: stopping something already over is routine.
const PlayingSound& PlayingSound::Stop() const {
  if (AudioStream* s = stream()) s->Stop();
  return *this;
}
const PlayingSound& PlayingSound::Stop(float fade_duration) const {
  if (AudioStream* s = stream()) s->Stop(fade_duration);
  return *this;
}
const PlayingSound& PlayingSound::Pause(bool paused) const {
  if (AudioStream* s = Checked()) s->Pause(paused);
  return *this;
}

// The waiter gets its own copy of the handle, so yielding on a temporary works. That copy holds
// only a weak pointer and does not keep the stream alive.
PlayingSound::operator platform::YieldInstruction() const {
  return platform::YieldInstruction(std::make_shared<WaitForSound>(*this));
}

}  // namespace framework
