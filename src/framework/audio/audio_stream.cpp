/*
 * Runs one sound at a time on an engine source, from start to stop or natural end. Play copies the
 * request's settings onto the source, then either plays one clip watched by a monitor routine or
 * hands the clips to a sequence routine that alternates pauses and clips. Both routines wait
 * through WaitForEndAudio and end in CompleteStream, while interruptions go through Stop; the two
 * meet in StopInternal, which takes the sound down and runs the stop callbacks. Volume and pitch
 * are stored without group or time scaling, so the source's values can be recomputed whenever
 * those change.
 */
#include "framework/audio/audio_stream.h"

#include <algorithm>
#include <cmath>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_handler.h"
#include "framework/audio/audio_stream_container.h"
#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/utils.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace framework {

using platform::AudioSource;

namespace {

// Seconds of clip time per second of playback; a standing pitch counts as normal speed so a
// time left stays finite.
float Rate(float pitch) {
  // The sign is dropped, so pitch -2 counts as 2 and a 6 s clip lasts 3 s.
  const float p = std::fabs(pitch);
  return p < 1e-6f ? 1.f : p;
}

// Clip names compare ordinally, ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  // Equal sizes let one index serve both names. Only A to Z are folded; other bytes must match
  // exactly.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// ---- WaitForEndAudio

bool WaitForEndAudio::KeepWaiting() {
  // A lost stream or source, or an exception, ends the wait instead of leaving the routine
  // hanging.
  try {
    auto s = stream.lock();
    if (!s || !s->playing) return false;
    AudioSource* src = s->source();
    if (!src) return false;
    // This poll repeats while a clip plays, which is how a sound already running follows changes
    // of the time scale.
    s->SyncTimeScale();
    return src->isPlaying() || src->timeSamples() != 0;
  } catch (...) {
    return false;
  }
}

// ---- AudioSequenceStream

AudioSequenceStream::AudioSequenceStream(std::shared_ptr<AudioStream> stream,
                                         const AudioHandler& handler)
    : stream(std::move(stream)),
      clips(handler.data().audio_clips),
      intervals(handler.data().intervals),
      length(handler.CalculateFullLength()),
      repeats(handler.data().repeats) {}

// Leaves the repeat count alone, since MoveNext calls this between passes while counting down.
void AudioSequenceStream::Reset() {
  index = 0;
  delayNow = true;
}

// delayNow tells whether the pause or the clip at index comes next. With clips A and B and pauses
// {0, 1}, the calls play A, wait 1 s, play B and then complete. A third pause entry would be
// waited after B, because index then stands past the last clip.
bool AudioSequenceStream::MoveNext() {
  auto s = stream.lock();
  if (!s || !s->playing) return false;
  AudioSource* src = s->source();
  if (!src) {
    s->Stop();
    return false;
  }
  for (;;) {
    if (delayNow && index < static_cast<int>(intervals.size())) {
      const float t = intervals[static_cast<size_t>(index)];
      delayNow = false;
      if (t > 0) {
        // A sound that ignores the listener pause gets its pauses in real time, so they also run
        // on while the game is halted.
        if (src->ignoreListenerPause())
          current_ = platform::WaitForSecondsRealtime{t};
        else
          current_ = platform::WaitForSeconds{t};
        return true;
      }
      continue;  // no pause: straight on to the clip
    }
    if (index < static_cast<int>(clips.size())) {
      const AudioClipPtr& clip = clips[static_cast<size_t>(index)];
      ++index;
      delayNow = true;
      if (!clip) continue;  // its pause was still waited
      src->SetClip(clip);
      src->Play();
      current_ = std::make_shared<WaitForEndAudio>(stream);
      return true;
    }
    // Counts 0 and 1 both end here. A count of 3 drops to 2 and then 1 after the first two passes,
    // so three passes are played.
    if (repeats == 0 || repeats == 1) {
      s->CompleteStream();
      return false;
    }
    // A negative count stays as it is: the sequence loops until stopped.
    if (repeats > 0) --repeats;
    Reset();
    // A pass without any wait (no clip took time) must not spin inside one frame.
    const int64_t frame = platform::Time::frameCount();
    if (pass_frame_ == frame) {
      current_ = platform::NextFrame{};
      return true;
    }
    pass_frame_ = frame;
  }
}

// The routine holds its own reference because stopping or completing the stream drops
// sequence_playing while MoveNext is still running.
platform::Routine AudioSequenceStream::Run(std::shared_ptr<AudioSequenceStream> self) {
  while (self->MoveNext())
    co_yield self->Current();
}

void AudioSequenceStream::StartRoutine() {
  // The first pass counts from this frame, so an empty one is caught by the spin check in
  // MoveNext.
  pass_frame_ = platform::Time::frameCount();
  // Reads the sequence back from the stream, so the stream must be alive and sequence_playing
  // already set.
  routine_ = CoroutineHandler::Start(Run(stream.lock()->sequence_playing), false);
}

void AudioSequenceStream::StopRoutine() {
  if (routine_) CoroutineHandler::Stop(routine_);
  routine_ = {};
}

// ---- AudioStream

std::shared_ptr<AudioStream> AudioStream::Create(AudioSource* src,
                                                 AudioStreamContainer* container) {
  // The constructor is private, which rules out make_shared. The shared pointer must exist before
  // binding, as later calls rely on shared_from_this.
  std::shared_ptr<AudioStream> s(new AudioStream());
  s->src = src;
  s->container = container;
  if (container) container->BindStream(s);
  return s;
}

// Order matters throughout: leftovers of the previous sound are cleared first, then the settings
// are applied, and only then does playback begin.
PlayingSound AudioStream::Play(AudioHandler& handler, bool firstOnly) {
  AudioSource* s = source();
  if (!s) {
    KRYDebugExtensions::Error(KRYDebug::Audio, "Play is called on null AudioSource");
    return PlayingSound::Empty;
  }
  const AudioHandlerData& h = handler.data();
  auto self = shared_from_this();
  // A stale fade would otherwise reach into the new sound.
  if (smooth_volume_change_action) CoroutineHandler::Stop(smooth_volume_change_action);
  smooth_volume_change_action = {};
  // Handles to the earlier sound compare this number, so they must see it change before the new
  // sound is set up.
  ++play_id_;

  OnComplete = h.complete_action;
  if (Utils::isEditor() && h.repeats < 0 && !OnComplete.empty()) LogClip(wrongOnCompleteSubscribe);
  OnStop.Clear();
  for (const auto& cb : h.stop_action)
    OnStop.Add(SafeEvent<void()>::Listener(cb));

  // Must come before SetPitch, since EffectivePitch reads this flag to decide whether the time
  // scale applies.
  s->SetIgnoreListenerPause(h.ignore_pause);
  mixer_group = h.mixer_group;
  SetPitch(h.pitch);
  s->SetMute(container && container->mute);
  mute_self = false;
  playing = true;
  paused = false;
  SetVolume(h.volume);

  const std::string group = container ? container->stream_type_name : std::string();
  if (firstOnly) {
    const AudioClipPtr clip = h.audio_clips.empty() ? nullptr : h.audio_clips.front();
    s->SetLoop(h.loop);
    s->SetClip(clip);
    const float len = clip ? clip->length() : 0.f;
    // A start time past the end wraps around: 7 s into a 3 s clip begins at 1 s. A missing or
    // empty clip starts at 0, which avoids a division by zero length.
    s->SetTime(h.start_time > 0 && len > 0 ? std::fmod(h.start_time, len) : 0.f);
    s->Play();
    AudioControllerBase::NotifyObserver("start", GetClipName(), group, s->volume());
    // A looping clip has no natural end to watch for. With the managed stop disabled no monitor is
    // started either, and ending the sound is left to the caller.
    if (!h.loop && h.managed_call_stop) StartSoundStopMonitor();
    LogClip("Play");
  } else {
    // A looping source would never finish its clip, so the sequence would not move on; it repeats
    // through its own count.
    s->SetLoop(false);
    s->SetTime(0);
    sequence_playing = std::make_shared<AudioSequenceStream>(self, handler);
    if (KRYDebugExtensions::IsEnabled(KRYDebug::Audio)) {
      std::string names;
      for (const auto& c : h.audio_clips)
        if (c) names += (names.empty() ? "" : ", ") + c->name();
      KRYDebugExtensions::Log(KRYDebug::Audio, "Playing sequence " + names);
    }
    // Relies on a non-empty clip list; InternalStart returns before this for an empty one.
    const AudioClipPtr& first = h.audio_clips.front();
    AudioControllerBase::NotifyObserver("start", first ? first->name() : std::string(), group,
                                        s->volume());
    sequence_playing->StartRoutine();
  }
  return PlayingSound(self);
}

void AudioStream::SetVolume(float volume) {
  // Kept without the group's factor: 0.5 in a group at 0.8 sounds at 0.4 while 0.5 stays stored.
  volume_self = volume;
  if (AudioSource* s = source())
    s->SetVolume(container ? container->VolumeMultiplierForStreams() * volume : volume);
}

void AudioStream::SetMute(bool mute) {
  mute_self = mute;
  // Either mute is enough, so unmuting the stream in a muted group leaves it silent.
  if (AudioSource* s = source()) s->SetMute(mute || (container && container->mute));
}

// Pitch 1.5 at time scale 0.5 gives 0.75 in a group that follows time; a sound that ignores the
// listener pause keeps 1.5.
float AudioStream::EffectivePitch(float pitch) const {
  AudioSource* s = source();
  if (container && container->handle_time_scale && s && !s->ignoreListenerPause())
    return pitch * platform::Time::timeScale();
  return pitch;
}

void AudioStream::SetPitch(float pitch) {
  pitch_self = pitch;
  if (AudioSource* s = source()) s->SetPitch(EffectivePitch(pitch));
}

void AudioStream::SyncTimeScale() {
  AudioSource* s = source();
  if (!s || !container || !container->handle_time_scale || s->ignoreListenerPause()) return;
  // Computed from the stored pitch rather than the source's, so repeated calls do not scale it
  // twice.
  const float p = EffectivePitch(pitch_self);
  if (s->pitch() != p) s->SetPitch(p);
}

void AudioStream::SetLoops(int repetitions) {
  AudioSource* s = source();
  if (sequence_playing) {
    if (s) s->SetLoop(false);
    // The count includes the pass now playing: setting 2 lets it finish and plays one more.
    sequence_playing->repeats = repetitions;
    return;
  }
  if (repetitions >= 2) {
    // Refused whole: dropping the loop without a monitor would leave the stream busy for good.
    LogClip(
        "Set repetitions not supported for started single play. Try set number of repetitions "
        "before Start playback.",
        true);
    return;
  }
  if (repetitions >= 0) {
    if (s) s->SetLoop(false);
    // A sound started as a loop has no monitor, so one is needed now to complete it when the clip
    // runs out.
    StartSoundStopMonitor();
  } else {
    if (s) s->SetLoop(true);
    KillSoundStopMonitor();
  }
}

void AudioStream::SetOutputMixerGroup(AudioMixer group) {
  mixer_group = std::move(group);
}

// Holds only a weak reference between frames, so a fade does not keep its stream alive.
platform::Routine AudioStream::SmoothVolume(std::weak_ptr<AudioStream> self, float target,
                                            float rate, std::function<void()> callback) {
  for (;;) {
    auto s = self.lock();
    if (!s) co_return;
    AudioSource* src = s->source();
    const float dt = src && src->ignoreListenerPause() ? platform::Time::unscaledDeltaTime()
                                                       : platform::Time::deltaTime();
    const float step = rate * dt;
    float v = s->volume_self;
    // The clamp lands exactly on the target, which makes the equality test below reliable. From 1
    // to 0 over 2 s the rate is 0.5, so a 0.1 s frame takes off 0.05.
    v = v < target ? std::min(target, v + step) : std::max(target, v - step);
    s->SetVolume(v);
    if (v == target) {
      // Cleared before the callback, which may stop the stream or start another fade; otherwise
      // that would stop the very routine running it.
      s->smooth_volume_change_action = {};
      s.reset();
      if (callback) callback();
      co_return;
    }
    s.reset();
    co_yield platform::NextFrame{};
  }
}

// Replaces a running fade without calling its callback. A duration of zero or less sets the volume
// and calls back at once.
void AudioStream::SetSmoothVolume(float duration, float target, std::function<void()> callback) {
  if (smooth_volume_change_action) CoroutineHandler::Stop(smooth_volume_change_action);
  smooth_volume_change_action = {};
  if (duration > 0) {
    target = std::clamp(target, 0.f, 1.f);
    const float rate = std::fabs(volume_self - target) / duration;
    smooth_volume_change_action = CoroutineHandler::Start(
        SmoothVolume(weak_from_this(), target, rate, std::move(callback)), false);
    return;
  }
  SetVolume(target);
  if (callback) callback();
}

void AudioStream::Stop(float fade_duration) {
  if (!source()) {
    Stop();
    return;
  }
  // An idle stream has nothing to fade; a fade left on it would reach its next sound.
  if (!playing) return;
  // A clip that does not loop may end before the fade does: with 1 s left, a 3 s fade is shortened
  // to 1 s.
  if (!source()->loop()) fade_duration = std::min(fade_duration, GetTimeLeft());
  SetSmoothVolume(fade_duration, 0, [w = weak_from_this()] {
    if (auto s = w.lock()) s->Stop();
  });
}

void AudioStream::Stop() {
  StopInternal(false);
}

void AudioStream::StopInternal(bool completing) {
  // Makes a second stop harmless, including one made from a callback after playing has been
  // cleared.
  if (!playing) return;
  auto self = shared_from_this();  // unbinding may drop the group's reference
  if (smooth_volume_change_action) CoroutineHandler::Stop(smooth_volume_change_action);
  smooth_volume_change_action = {};
  if (sequence_playing) {
    auto seq = std::move(sequence_playing);
    sequence_playing = nullptr;
    seq->StopRoutine();
  }
  // A stream on a source outside the group's own holder object is released from the group here;
  // one on the holder stays bound.
  if (container && !IsAttachedTo(container->holder())) container->UnbindStream(this);
  KillSoundStopMonitor();
  // Name and volume are read before the source is stopped and loses its clip, because the observer
  // needs them afterwards.
  const std::string name = GetClipName();
  const float heard_volume = source() ? source()->volume() : volume_self;
  playing = paused = false;
  if (AudioSource* s = source()) {
    LogClip("Stopped");
    s->Stop();
    s->SetClip(nullptr);
  } else {
    KRYDebugExtensions::Log(KRYDebug::Audio, "Stop is called on null AudioSource");
  }
  // An interrupted sound does not complete. On a natural end CompleteStream has already taken the
  // callbacks out.
  OnComplete.clear();
  if (!completing)
    AudioControllerBase::NotifyObserver(
        "stop", name, container ? container->stream_type_name : std::string(), heard_volume);
  // Listeners added while these run belong to a new sound on this stream.
  OnStop.InvokeAndClear();
}

void AudioStream::CompleteStream() {
  if (!playing) return;
  auto self = shared_from_this();
  // Moved out because StopInternal clears the list, and a stop callback may start a new sound that
  // fills it again.
  auto completes = std::move(OnComplete);
  OnComplete.clear();
  LogClip("Completed");
  AudioControllerBase::NotifyObserver("complete", GetClipName(),
                                      container ? container->stream_type_name : std::string(),
                                      source() ? source()->volume() : volume_self);
  StopInternal(true);
  for (auto& cb : completes) {
    if (!cb) continue;
    // Each callback is guarded on its own, so one that throws is logged and the rest still run.
    try {
      cb();
    } catch (const std::exception& e) {
      Utils::LogException(e, "Audio On Complete");
    } catch (...) {
      Utils::LogUnknownException("Audio On Complete");
    }
  }
}

void AudioStream::Pause(bool pause) {
  AudioSource* s = source();
  if (!s) {
    KRYDebugExtensions::Error(KRYDebug::Audio, "Pause is called on null AudioSource");
    return;
  }
  if (!playing) {
    KRYDebugExtensions::Error(KRYDebug::Audio, "Pause is called on non-playing AudioStream");
    return;
  }
  if (paused == pause) return;
  // playing stays true during a pause, so the stream still counts as carrying its sound.
  paused = pause;
  if (pause)
    s->Pause();
  else
    s->UnPause();
}

// For a single clip of 10 s standing at 4 s with pitch 2, the result is 3 s. An idle stream gives
// 0.1 and one without source or clip gives 0.
float AudioStream::GetTimeLeft() const {
  if (!playing) return 0.1f;
  if (sequence_playing) return sequence_playing->length;
  AudioSource* s = source();
  if (!s || !s->clip()) return 0.f;
  // Clip seconds still to play, at the sound's speed.
  return (s->clip()->length() - s->time()) / Rate(pitch_self);
}

float AudioStream::GetLength() const {
  if (sequence_playing) return sequence_playing->length;
  AudioSource* s = source();
  if (!s || !s->clip()) return 0.f;
  return s->clip()->length() / Rate(pitch_self);
}

bool AudioStream::IsPlayingClip(std::string_view clip_name, bool searchInWholeSequence) const {
  if (!playing) return false;
  // The wide search also matches clips of the sequence already played or still to come; otherwise
  // only the clip on the source counts.
  if (searchInWholeSequence && sequence_playing) {
    for (const auto& c : sequence_playing->clips)
      if (c && SameName(c->name(), clip_name)) return true;
    return false;
  }
  AudioSource* s = source();
  return s && s->clip() && SameName(s->clip()->name(), clip_name);
}

std::string AudioStream::GetClipName() const {
  AudioSource* s = source();
  return s && s->clip() ? s->clip()->name() : std::string();
}

bool AudioStream::IsAttachedTo(const platform::GameObject* object) const {
  AudioSource* s = source();
  // A missing source or null object gives false, so StopInternal also unbinds a stream whose
  // source is gone.
  return s && object && s->gameObject() == object;
}

void AudioStream::StartSoundStopMonitor() {
  // One monitor at a time is enough, and SetLoops may ask for one that is already running.
  if (sound_stop_monitor.IsRunning()) return;
  sound_stop_monitor = CoroutineHandler::Start(Monitor(weak_from_this()), false);
}

void AudioStream::KillSoundStopMonitor() {
  if (sound_stop_monitor) CoroutineHandler::Stop(sound_stop_monitor);
  sound_stop_monitor = {};
}

platform::Routine AudioStream::Monitor(std::weak_ptr<AudioStream> self) {
  co_yield platform::YieldInstruction(std::make_shared<WaitForEndAudio>(self));
  if (auto s = self.lock()) {
    // Cleared first because CompleteStream leads to KillSoundStopMonitor, which would otherwise
    // stop the routine making this call.
    s->sound_stop_monitor = {};
    s->CompleteStream();
  }
}

void AudioStream::OnGroupVolume(float volume) {
  // Starts from the stored volume, so 0.5 goes to 0.2 at a group volume of 0.4 and back to 0.5 at
  // 1.
  if (AudioSource* s = source()) s->SetVolume(volume_self * volume);
}

void AudioStream::LogClip(std::string_view msg, bool error) const {
  // Ordinary messages need the debug setting; errors are written regardless.
  if (!error && !KRYSettings::settings().audio_controller_debug) return;
  AudioSource* s = source();
  std::string text = "Audio: ";
  text += s ? s->gameObject()->name() : std::string("source is missing");
  text += " [" + GetClipName() + "] ";
  text += msg;
  if (error)
    platform::Log::Error(text);
  else
    platform::Log::Info(text);
}

}  // namespace framework
