/*
 * Keeps one sound group's volume, mute and pool of streams in step with player prefs and with
 * outside listeners. Volume changes go to the streams as one factor, the group volume times the
 * settings' multiplier, either at once or through a fade routine that holds its handle in
 * fadeVolumeAction. New sounds take an idle stream from the pool, or a new one on the holder
 * object. Stop and query calls look at the group's own streams and also ask listeners, which add
 * to a shared counter for sounds played elsewhere. Loops that stop streams walk a copy of the
 * list, because stopping can unbind a stream.
 */
#include "framework/audio/audio_stream_container.h"

#include <algorithm>
#include <cmath>

#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/utils.h"
#include "platform/audio/audio_source.h"
#include "platform/core/bounded.h"
#include "platform/core/prefs.h"

namespace framework {

using platform::AudioSource;

// A null `e` stands for something thrown that is not a std::exception. GroupEvent::Invoke catches
// around each listener separately, so the ones after a failing listener still run.
void LogGroupListenerFailure(const std::string& context, const std::exception* e) {
  if (e)
    Utils::LogException(*e, context);
  else
    Utils::LogUnknownException(context);
}

// Prefs keys are the prefix plus the group's name, so renaming a group drops its stored volume and
// mute. With nothing stored the group starts unmuted at volume 1.
AudioStreamContainer::AudioStreamContainer(int index, std::string name,
                                           const AudioGroupSettings& settings)
    : stream_type_name(std::move(name)), group_settings(settings), index_(index) {
  // The settings give only the starting value; Solo(bool) can change it later, and the code here
  // reads solo_playing, not the settings.
  solo_playing = settings.isSoloGroup;
  volume = platform::WithinBounds(
      std::string("Stored '") + volume_pref + stream_type_name + "'",
      platform::PlayerPrefs::GetFloat(volume_pref + stream_type_name, 1.f), 0.f, 1.f, 1.f);
  mute = platform::PlayerPrefs::GetInt(muted_pref + stream_type_name, 0) == 1;
  auto* holder = platform::GameObject::Create("[" + stream_type_name + "] AudioSources");
  platform::Object::DontDestroyOnLoad(holder);
  src_parent = holder;
}

// With a multiplier of 0.5 and a group volume of 0.8, each stream is handed 0.4. The list is
// walked directly, so OnGroupVolume must not bind or unbind streams.
void AudioStreamContainer::ApplyVolumeToStreams(float group_volume) {
  const float factor = group_settings.volume_multiplier * group_volume;
  for (const auto& s : elements)
    s->OnGroupVolume(factor);
}

void AudioStreamContainer::SetVolume(float new_volume, bool save_prefs) {
  // A value set now wins over a fade still on its way.
  if (fadeVolumeAction) CoroutineHandler::Stop(fadeVolumeAction);
  fadeVolumeAction = {};
  if (save_prefs) {
    platform::PlayerPrefs::SetFloat(volume_pref + stream_type_name, new_volume);
    NextFrameCall::SavePrefs();
  }
  ApplyVolumeToStreams(new_volume);
  // Listeners get the volume with the multiplier applied, while the prefs hold the plain value.
  OnGroupVolumeChanged.Invoke(Context(), group_settings.volume_multiplier * new_volume);
  volume = new_volume;
}

// One tick every 0.2 seconds of real time, so a changed time scale does not stretch the fade. The
// min and max keep a step from passing the target: from 1 to 0 with a step of 2, the first tick
// lands on 0. The group is held by raw pointer and must outlive the routine.
platform::Routine AudioStreamContainer::FadeVolume(AudioStreamContainer* group, float target,
                                                   float step) {
  for (;;) {
    float v = group->volume;
    v = v < target ? std::min(target, v + step) : std::max(target, v - step);
    if (std::fabs(v - target) < 1e-5f) v = target;  // five equal steps must land exactly
    group->volume = v;
    group->ApplyVolumeToStreams(v);
    group->OnGroupVolumeChanged.Invoke(group->Context(),
                                       v * group->group_settings.volume_multiplier);
    if (v == target) break;
    co_yield platform::WaitForSecondsRealtime{0.2};
  }
  // The fade is over, so a later SetVolume finds no routine to stop.
  group->fadeVolumeAction = {};
}

void AudioStreamContainer::SetVolume(float new_volume, float duration, bool save_prefs) {
  if (duration <= 0) {
    SetVolume(new_volume, save_prefs);
    return;
  }
  // The final value is stored up front, so quitting halfway through the fade still keeps the
  // requested volume and not an intermediate one.
  if (save_prefs) {
    platform::PlayerPrefs::SetFloat(volume_pref + stream_type_name, new_volume);
    NextFrameCall::SavePrefs();
  }
  if (fadeVolumeAction) CoroutineHandler::Stop(fadeVolumeAction);
  fadeVolumeAction = {};
  const float target = std::clamp(new_volume, 0.f, 1.f);
  // The share of the distance covered in one 0.2 second tick. Going from 1 to 0 in 2 seconds gives
  // 0.5 * 1 * 0.2 = 0.1, which is ten ticks. The distance is taken from the present volume, so a
  // fade that replaces another continues from where that one stopped.
  const float step = (1.f / duration) * std::fabs(volume - target) * 0.2f;
  if (step <= 0) {  // already there: one tick tells the listeners
    volume = target;
    ApplyVolumeToStreams(volume);
    OnGroupVolumeChanged.Invoke(Context(), volume * group_settings.volume_multiplier);
    return;
  }
  fadeVolumeAction = CoroutineHandler::Start(FadeVolume(this, target, step), false);
}

void AudioStreamContainer::Mute(bool param, bool save_prefs) {
  mute = param;
  if (save_prefs) {
    platform::PlayerPrefs::SetInt(muted_pref + stream_type_name, param ? 1 : 0);
    NextFrameCall::SavePrefs();
  }
  // A stream muted on its own is passed over, otherwise unmuting the group would make it audible
  // again.
  for (const auto& s : elements)
    if (!s->mute_self)
      if (AudioSource* src = s->source()) src->SetMute(param);
  OnGroupMuted.Invoke(param);
}

// Sends each stream's own unscaled pitch through SetPitch again, so the new flag reaches sounds
// already playing and repeated switching does not compound the scale.
void AudioStreamContainer::HandleTimeScale(bool handle) {
  handle_time_scale = handle;
  for (const auto& s : elements)
    if (s->source()) s->SetPitch(s->pitch_self);
}

// Reuses only idle streams whose source sits on the holder. The list can also contain streams on
// callers' own sources, and those must not be given to another sound.
std::shared_ptr<AudioStream> AudioStreamContainer::GetEmpty() {
  platform::GameObject* holder_obj = holder();
  for (const auto& s : elements)
    if (!s->playing && s->IsAttachedTo(holder_obj)) return s;
  KRYDebugExtensions::Log(KRYDebug::Audio, "Creating new stream on group " + stream_type_name);
  // The check runs before the new stream is added, so the message first appears with 16 streams in
  // the list, when the 17th is about to be made. It only reports; the stream is still created.
  if (Utils::isEditor() && elements.size() > 15) {
    std::string msg = "Too many [" + std::to_string(elements.size()) +
                      "] sound streams are created for " + stream_type_name +
                      " group.\nIt is recommended to take measures to reduce their number.\n"
                      "List active streams now:\n";
    for (size_t i = 0; i < elements.size(); ++i)
      if (elements[i]->playing) msg += std::to_string(i) + ". " + elements[i]->GetClipName() + "\n";
    KRYDebugExtensions::Error(KRYDebug::Audio, msg);
  }
  if (!holder_obj) {
    // The holder is kept across loads; only a torn-down context can lose it.
    holder_obj = platform::GameObject::Create("[" + stream_type_name + "] AudioSources");
    platform::Object::DontDestroyOnLoad(holder_obj);
    src_parent = holder_obj;
  }
  auto* src = holder_obj->AddComponent<AudioSource>();
  src->SetPlayOnAwake(false);
  return AudioStream::Create(src, this);
}

// Null and already listed streams are ignored. UnbindStream erases a single entry, so a duplicate
// would stay behind in the group.
void AudioStreamContainer::BindStream(std::shared_ptr<AudioStream> stream) {
  if (!stream) return;
  for (const auto& s : elements)
    if (s == stream) return;
  elements.push_back(std::move(stream));
}

// Erasing drops the group's shared ownership, which may destroy the stream, and it invalidates
// iterators into the list. An unlisted stream changes nothing.
void AudioStreamContainer::UnbindStream(const AudioStream* stream) {
  auto it = std::find_if(elements.begin(), elements.end(),
                         [stream](const auto& s) { return s.get() == stream; });
  if (it != elements.end()) elements.erase(it);
}

void AudioStreamContainer::OnPrepareNewSound() {
  if (!solo_playing) return;
  int kept = 0;
  const auto snapshot = elements;  // stopping unbinds streams on callers' sources
  for (const auto& s : snapshot) {
    // A stream with completion listeners is left playing and reported, so a solo group can still
    // have two sounds at once.
    if (s->OnComplete.empty()) {
      s->Stop(0);
    } else {
      ++kept;
      KRYDebugExtensions::Error(KRYDebug::Audio, "[" + stream_type_name + "] Sound " +
                                                     s->GetClipName() +
                                                     " cannot be stopped due to SOLO playback, "
                                                     "as it has listeners for OnComplete.");
    }
  }
  int counter = static_cast<int>(snapshot.size()) - kept;
  OnStopSound.Invoke(Context(), std::string(), counter);
}

// A sequence is stopped when any of its clips has this name, not just the current one. The result
// includes what listeners add: two streams stopped here and one reported by a listener give 3.
// Listeners are not told the fade duration.
int AudioStreamContainer::StopSound(const std::string& snd_name, float fade_duration) {
  if (snd_name.empty()) return 0;
  KRYDebugExtensions::Log(KRYDebug::Audio,
                          "StopSound " + snd_name + " with fade " + std::to_string(fade_duration));
  int counter = 0;
  const auto snapshot = elements;
  for (const auto& s : snapshot)
    if (s->IsPlayingClip(snd_name, true)) {
      s->Stop(fade_duration);
      ++counter;
    }
  OnStopSound.Invoke(Context(), snd_name, counter);
  return counter;
}

void AudioStreamContainer::StopSounds(float fade_duration) {
  const auto snapshot = elements;
  for (const auto& s : snapshot)
    s->Stop(fade_duration);
  int counter = static_cast<int>(snapshot.size());
  OnStopSound.Invoke(Context(), std::string(), counter);
}

bool AudioStreamContainer::IsSoundPlaying(const std::string& snd_name, bool searchInWholeSequence) {
  // Listeners take an empty name as "any sound", so it must not reach them from a question about
  // one name.
  if (snd_name.empty()) return false;
  for (const auto& s : elements)
    if (s->IsPlayingClip(snd_name, searchInWholeSequence)) return true;
  // Listeners are asked only after no stream here matched; one positive addition is enough for a
  // yes.
  int counter = 0;
  OnSoundPlayingRequest.Invoke(Context(), snd_name, counter);
  return counter > 0;
}

bool AudioStreamContainer::IsSoundPlayingAny() {
  for (const auto& s : elements)
    if (s->playing) return true;
  int counter = 0;
  OnSoundPlayingRequest.Invoke(Context(), std::string(), counter);
  return counter > 0;
}

// When several streams play the name, the first in list order wins. Sounds known only to listeners
// are not found here, even though IsSoundPlaying may report them.
PlayingSound AudioStreamContainer::GetPlaying(std::string_view snd_name) const {
  if (snd_name.empty()) return PlayingSound::Empty;
  for (const auto& s : elements)
    if (s->IsPlayingClip(snd_name, true)) return PlayingSound(s);
  return PlayingSound::Empty;
}

std::vector<PlayingSound> AudioStreamContainer::GetAllPlaying() const {
  std::vector<PlayingSound> out;
  for (const auto& s : elements)
    if (s->playing) out.emplace_back(s);
  return out;
}

}  // namespace framework
