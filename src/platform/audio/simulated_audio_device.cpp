/*
 * Produces no sound but works out from the engine's clocks where each voice would be. A voice
 * stores a position and the time it was valid, and Settle() carries that pair forward to now,
 * ending or wrapping the clip on the way. Calls that read or change playback settle first, so time
 * already elapsed is counted under the old settings. Nothing runs between calls: a clip's end is
 * noticed at the next one.
 */
#include "platform/audio/simulated_audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace platform {

int SimulatedAudioDevice::CreateVoice() {
  return voices_.Acquire();
}

void SimulatedAudioDevice::ReleaseVoice(int voice) {
  voices_.Release(voice);
}

SimulatedAudioDevice::Voice* SimulatedAudioDevice::Get(int voice) {
  return voices_.Get(voice);
}

double SimulatedAudioDevice::Now(const Voice& v) {
  const TimeState& t = Engine::Current().time();
  return v.scaled_time ? t.time : t.realtime;
}

bool SimulatedAudioDevice::Advancing(const Voice& v) const {
  // An empty clip never advances, which also keeps a zero length out of the fmod in Settle().
  return v.state == VoiceState::Playing && v.clip && v.clip->samples() > 0 &&
         !(listener_paused_ && !v.ignore_listener_pause);
}

SimulatedAudioDevice::Voice* SimulatedAudioDevice::Settle(int voice) {
  Voice* v = Get(voice);
  if (!v) return nullptr;
  const double now = Now(*v);
  if (Advancing(*v)) {
    const double total = v->clip->samples();
    // Pitch counts by magnitude: 0.5 s at pitch -2 on a 32000 Hz clip moves 32000 samples forward.
    double pos =
        v->anchor_position + (now - v->anchor_time) * std::fabs(v->pitch) * v->clip->frequency();
    // A hair of tolerance: frame times like 1/60 do not add up exactly in binary.
    if (!v->loop && pos >= total - 1e-6) {
      v->state = VoiceState::Stopped;
      pos = 0;
    } else if (v->loop && pos >= total) {
      // Several loops may have passed since the last call: position 250 in a clip of 100 samples
      // becomes 50.
      pos = std::fmod(pos, total);
    }
    v->anchor_position = pos;
  }
  // Moved on even when the voice stands still, so time spent paused or held is not added on
  // resuming.
  v->anchor_time = now;
  return v;
}

void SimulatedAudioDevice::SetClip(int voice, std::shared_ptr<const AudioClip> clip) {
  if (Voice* v = Settle(voice)) {
    // A file that cannot be read plays nothing (its clip logged why, once).
    if (clip && !clip->readable()) clip = nullptr;
    v->clip = std::move(clip);
    v->state = VoiceState::Stopped;
    v->anchor_position = 0;
  }
}

void SimulatedAudioDevice::Play(int voice) {
  // The position is left alone, so a paused voice resumes; one that ran out was already set back
  // to 0 by Settle().
  if (Voice* v = Settle(voice); v && v->clip) v->state = VoiceState::Playing;
}

void SimulatedAudioDevice::Pause(int voice) {
  if (Voice* v = Settle(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SimulatedAudioDevice::Stop(int voice) {
  if (Voice* v = Settle(voice)) {
    v->state = VoiceState::Stopped;
    v->anchor_position = 0;
  }
}

VoiceState SimulatedAudioDevice::State(int voice) {
  Voice* v = Settle(voice);
  return v ? v->state : VoiceState::Stopped;
}

double SimulatedAudioDevice::Position(int voice) {
  Voice* v = Settle(voice);
  return v ? v->anchor_position : 0.0;
}

void SimulatedAudioDevice::SetPosition(int voice, double samples) {
  Voice* v = Settle(voice);
  if (!v || !v->clip) return;
  const double total = v->clip->samples();
  v->anchor_position = std::isfinite(samples) ? std::clamp(samples, 0.0, total) : 0.0;
  // Positioned at the very end: a playing, non-looping voice ends on the next query.
  if (v->loop && v->anchor_position >= total) v->anchor_position = 0;
}

void SimulatedAudioDevice::SetGain(int voice, float gain) {
  // Gain does not affect the position, so there is nothing to settle.
  if (Voice* v = Get(voice)) v->gain = gain;
}

void SimulatedAudioDevice::SetPitch(int voice, float pitch) {
  // Settled first, so a second played at pitch 1 is not recounted at the new pitch.
  if (Voice* v = Settle(voice)) v->pitch = std::isfinite(pitch) ? pitch : 0.f;
}

void SimulatedAudioDevice::SetLoop(int voice, bool loop) {
  // A voice already past its end stops under the old flag before looping is turned on.
  if (Voice* v = Settle(voice)) v->loop = loop;
}

void SimulatedAudioDevice::SetIgnoreListenerPause(int voice, bool ignore) {
  if (Voice* v = Settle(voice)) v->ignore_listener_pause = ignore;
}

void SimulatedAudioDevice::SetScaledTime(int voice, bool scaled) {
  if (Voice* v = Settle(voice); v && v->scaled_time != scaled) {
    v->scaled_time = scaled;
    // The two clocks differ: with real time at 100 and game time at 40, the old anchor would throw
    // the position back by 60 seconds of play.
    v->anchor_time = Now(*v);  // the new clock's reading
  }
}

void SimulatedAudioDevice::SetListenerPause(bool paused) {
  if (paused == listener_paused_) return;
  // Must come before the flag changes, or the time played before a pause would be lost and the
  // time held would count as played.
  for (size_t i = 0; i < voices_.all().size(); ++i)
    Settle(static_cast<int>(i));
  listener_paused_ = paused;
}

float SimulatedAudioDevice::Audible(int voice) {
  Voice* v = Settle(voice);
  if (!v || !Advancing(*v)) return 0.f;
  return v->gain * listener_gain_;
}

}  // namespace platform
