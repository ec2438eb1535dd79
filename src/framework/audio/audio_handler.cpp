/*
 * Builds one play request through chained setters and turns it into a sound. The setters write
 * into a settings block shared by copies of the handler; once the sound is attached, they pass the
 * change on to it or refuse it with a log. The start variants end in InternalStart, which settles
 * the cases in a fixed order: no clips, play not valid at the moment, joining a running duplicate,
 * and last a new sound on a stream. That stream reads the settings back from the handler, so
 * group, intervals and start time must be set before the start.
 */
#include "framework/audio/audio_handler.h"

#include <cmath>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_stream_container.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/utils.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace framework {

// The text is filled only in the editor for a request with clips, and a start or DisableWarning
// empties it. Finding it here therefore means the last copy of the request went away unstarted.
// Without a running engine nothing is reported.
AudioHandlerData::~AudioHandlerData() {
  if (!start_call_stack.empty() && platform::Engine::CurrentOrNull())
    KRYDebugExtensions::Error(
        KRYDebug::Audio,
        "Sound won't be played because you did not call Start()\n" + start_call_stack);
}

AudioHandler::AudioHandler() : d_(std::make_shared<AudioHandlerData>()) {}

AudioHandler::AudioHandler(std::vector<AudioClipPtr> clips, std::source_location caller)
    : AudioHandler() {
  d_->audio_clips = std::move(clips);
  if (Utils::isEditor() && !d_->audio_clips.empty())
    d_->start_call_stack = std::string(caller.function_name()) + " at " + caller.file_name() + ":" +
                           std::to_string(caller.line());
}

bool AudioHandler::isSoundStarted() const {
  return d_->playingSound.attached();
}

bool AudioHandler::CheckNotStarted(std::string_view name) const {
  if (!isSoundStarted()) return true;
  KRYDebugExtensions::Log(KRYDebug::Audio,
                          "Can't be changed " + std::string(name) + " after start");
  return false;
}

AudioStreamContainer& AudioHandler::container() const {
  return AudioControllerBase::GetGroup(d_->stream_group_id);
}

AudioHandler& AudioHandler::Group(int index) {
  if (CheckNotStarted("Group")) d_->stream_group_id = index;
  return *this;
}
AudioHandler& AudioHandler::AllowDuplicate(bool duplicates_allowed) {
  if (CheckNotStarted("AllowDuplicate")) d_->duplicates_allowed = duplicates_allowed;
  return *this;
}
AudioHandler& AudioHandler::IgnorePause(bool ignore_pause) {
  if (CheckNotStarted("Ignore Pause")) d_->ignore_pause = ignore_pause;
  return *this;
}
AudioHandler& AudioHandler::Intervals(std::vector<float> intervals) {
  if (CheckNotStarted("Intervals")) d_->intervals = std::move(intervals);
  return *this;
}
// Adds pause by pause and keeps the length of the existing list: {1, 2} plus {0.5, 0.5, 3} gives
// {1.5, 2.5}. With no pauses set yet, the new list is taken whole.
AudioHandler& AudioHandler::AddIntervals(const std::vector<float>& intervals) {
  if (!CheckNotStarted("Intervals") || intervals.empty()) return *this;
  if (d_->intervals.empty()) {
    d_->intervals = intervals;
    return *this;
  }
  const size_t n = std::min(d_->intervals.size(), intervals.size());
  for (size_t i = 0; i < n; ++i)
    d_->intervals[i] += intervals[i];
  return *this;
}
AudioHandler& AudioHandler::StartTime(float start_time) {
  if (CheckNotStarted("StartTime")) d_->start_time = start_time;
  return *this;
}

AudioHandler& AudioHandler::Volume(float volume) {
  // A negative volume means full volume, so -1 becomes 1 both before and after the start.
  if (volume < 0) volume = 1.f;
  if (isSoundStarted())
    d_->playingSound.Volume(volume);
  else
    d_->volume = volume;
  return *this;
}
AudioHandler& AudioHandler::Loop(bool loop) {
  if (isSoundStarted()) {
    d_->playingSound.Loop(loop);
  } else {
    d_->loop = loop;
    // Flag and count are kept in step because a single clip loops by the flag and a sequence by
    // the count.
    d_->repeats = loop ? -1 : 0;
  }
  return *this;
}
AudioHandler& AudioHandler::Loops(int repetitions) {
  if (isSoundStarted()) {
    d_->playingSound.Loops(repetitions);
  } else {
    d_->repeats = repetitions;
    d_->loop = repetitions < 0;
  }
  return *this;
}
AudioHandler& AudioHandler::Pitch(float pitch) {
  if (isSoundStarted())
    d_->playingSound.Pitch(pitch);
  else
    d_->pitch = pitch;
  return *this;
}
AudioHandler& AudioHandler::MixerGroup(AudioMixer group) {
  if (isSoundStarted())
    d_->playingSound.MixerGroup(group);
  else
    d_->mixer_group = std::move(group);
  return *this;
}
AudioHandler& AudioHandler::OnComplete(std::function<void()> callback) {
  if (!callback) return *this;
  if (isSoundStarted())
    d_->playingSound.OnComplete(std::move(callback));
  else
    d_->complete_action.push_back(std::move(callback));
  return *this;
}
AudioHandler& AudioHandler::OnStop(std::function<void()> callback) {
  if (!callback) return *this;
  if (isSoundStarted())
    d_->playingSound.OnStop(std::move(callback));
  else
    d_->stop_action.push_back(std::move(callback));
  return *this;
}
AudioHandler& AudioHandler::DisableManagedStopCall() {
  d_->managed_call_stop = false;
  return *this;
}
AudioHandler& AudioHandler::DisableWarning() {
  d_->start_call_stack.clear();
  return *this;
}

PlayingSound AudioHandler::Playing() {
  if (!isSoundStarted()) Start();
  return d_->playingSound;
}

AudioHandler::operator float() {
  if (isSoundStarted()) return d_->playingSound.TimeLeft();
  const PlayingSound sound = Start();
  AudioStream* s = sound.stream();
  // When the start yields no stream, the caller still gets a short time to wait instead of zero.
  return s ? s->GetLength() : 0.1f;
}

PlayingSound AudioHandler::StartPhrase(std::function<void(bool)> animation_action) {
  if (!isSoundStarted()) {
    d_->stream_group_id = 1;
    // The mute test comes before the animation is switched on, since a line that does not play has
    // no completion to switch it off again.
    if (AudioControllerBase::GetGroup(1).IsMuted()) return PlayingSound::Empty;
  }
  if (animation_action) {
    animation_action(true);
    OnComplete([animation_action] { animation_action(false); });
  }
  return Playing();
}

// Estimates one pass; the repeat count is not multiplied in. Clips of 2 s and 3 s at pitch 2 with
// pauses {0.5, 1} give 0.1 + (0.5 + 1) + (1 + 1.5) = 4.1 s, plus one frame per clip.
float AudioHandler::CalculateFullLength() const {
  float total = 0.1f;
  float pending = 0;
  const float rate = std::fabs(d_->pitch) < 1e-6f ? 1.f : std::fabs(d_->pitch);
  const float frame = platform::Time::deltaTime();
  for (size_t k = 0; k < d_->audio_clips.size(); ++k) {
    // The pause of a null clip stays pending and is added with the next real clip, matching the
    // sequence, which waits that pause too.
    if (k < d_->intervals.size()) pending += d_->intervals[k];
    if (const AudioClipPtr& clip = d_->audio_clips[k]) {
      total += pending + clip->length() / rate + frame;
      pending = 0;
    }
  }
  return total + pending;
}

PlayingSound AudioHandler::InternalStart(platform::AudioSource* source) {
  AudioHandlerData& h = *d_;
  h.start_call_stack.clear();
  // Nothing can play, so both callback lists are queued through NextFrameCall; code that waits for
  // the end still goes on, and not from inside this call.
  if (h.audio_clips.empty()) {
    for (const auto& cb : h.complete_action)
      NextFrameCall::Add(NextFrameCall::Action(cb));
    for (const auto& cb : h.stop_action)
      NextFrameCall::Add(NextFrameCall::Action(cb));
    h.playingSound = PlayingSound::Empty;
    return h.playingSound;
  }
  AudioStreamContainer& group = container();
  if (!AudioControllerBase::IsValidPlay()) {
    const AudioClipPtr& first = h.audio_clips.front();
    AudioControllerBase::NotifyObserver("refused", first ? first->name() : std::string(),
                                        group.stream_type_name, h.volume);
    if (!h.stop_action.empty()) {
      // The list is copied into the delayed call because the request may be gone by the time it
      // runs.
      auto stops = h.stop_action;
      DelayedCallHandler::DelayedCallScaled(
          [stops] {
            for (const auto& cb : stops)
              if (cb) cb();
          },
          1.0f, false);
    }
    h.playingSound = PlayingSound::Empty;
    return h.playingSound;
  }
  // Without duplicates, a request whose first clip is already playing in the group joins that
  // sound: its callbacks are added and its volume, pitch, mixer group and looping replace the
  // running ones.
  if (!h.duplicates_allowed && h.audio_clips.front()) {
    PlayingSound running = group.GetPlaying(h.audio_clips.front()->name());
    if (AudioStream* s = running.stream()) {
      for (auto& cb : h.complete_action)
        s->OnComplete.push_back(cb);
      for (auto& cb : h.stop_action)
        s->OnStop.Add(SafeEvent<void()>::Listener(cb));
      h.complete_action.clear();
      s->SetVolume(h.volume);
      s->SetPitch(h.pitch);
      s->SetOutputMixerGroup(h.mixer_group);
      // SetLoops refuses counts of 2 or more on a single clip, so a count of 3 reaches a sequence
      // as it is but a single clip only as 0.
      if (s->IsSequence())
        s->SetLoops(h.repeats);
      else
        s->SetLoops(h.loop ? -1 : 0);
      h.playingSound = running;
      return h.playingSound;
    }
  }
  group.OnPrepareNewSound();
  std::shared_ptr<AudioStream> stream =
      source ? AudioStream::Create(source, &group) : group.GetEmpty();
  // One clip with a count of -1 and no pauses stays single and loops in the source; a count of 2
  // or one pause entry makes it a sequence.
  const bool single = h.audio_clips.size() < 2 && h.repeats < 2 && h.intervals.empty();
  h.playingSound = stream->Play(*this, single);
  // Play has copied the callbacks by now, so clearing them keeps another start of this request
  // from handing them out again.
  h.complete_action.clear();
  return h.playingSound;
}

}  // namespace framework
