#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/asset_ref.h"
#include "platform/core/object.h"

namespace platform {

class AudioDevice;

// Plays one clip at a time on a voice of the engine's sound device. Positions, ends and loops
// are the device's: exact and frame-driven on the simulated device. Disabling the source (or
// its object) stops it; a disabled source does not play.
class AudioSource : public Component {
  RC_COMPONENT(AudioSource)
 public:
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.get(); }
  const std::shared_ptr<AudioClip>& sharedClip() const { return clip_; }
  // Stops the source: a new clip starts from its beginning.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float volume() const { return volume_; }  // the source's gain, 0..1
  void SetVolume(float volume);
  // Rate factor: 2 plays an octave up in half the time, 0 stands still. A negative pitch
  // plays forward at its magnitude (no reverse playback).
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // Silent but still advancing.
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Plays its clip when it becomes enabled (scene load, activation).
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
  // Keeps playing while the listener is paused (AudioListener::SetPause).
  bool ignoreListenerPause() const { return ignore_listener_pause_; }
  void SetIgnoreListenerPause(bool ignore);
  // Advances with scaled game time (slows and halts with the time scale) instead of real time.
  bool useScaledTime() const { return use_scaled_time_; }
  void SetUseScaledTime(bool scaled);

  // From the start, or from the position set while stopped; restarts a playing or paused
  // source.
  void Play();
  void Pause();
  void UnPause();
  // Stops and rewinds.
  void Stop();
  // Playing and not paused by Pause(); a source held by the listener pause still counts as
  // playing. False once a non-looping clip has ended (its position is then back at 0).
  bool isPlaying() const;
  bool isPaused() const;

  // Play position in seconds and in samples of the clip; 0 without a clip. Setting it while
  // stopped picks where the next Play starts. Values are clamped to the clip.
  float time() const;
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int samples);

  // What it is heard at now: volume times master volume, 0 when muted, paused, held or stopped.
  float audibleVolume() const;

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // The voice, made on first need with every setting applied; -1 when the device has none.
  int Voice();
  void ApplySettings();
  void ReleaseVoice();
  double PositionSamples() const;

  std::shared_ptr<AudioClip> clip_;
  // The clip's resource path for scene files only: a pool swapping clips must not copy paths.
  AssetRef<AudioClip> clip_ref_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool mute_ = false;
  bool play_on_awake_ = true;
  bool ignore_listener_pause_ = false;
  bool use_scaled_time_ = false;

  // The device cannot change while a voice exists, so the source keeps it at hand.
  AudioDevice* device_ = nullptr;
  int voice_ = -1;
  bool clip_on_voice_ = false;  // the voice has this source's current clip
  bool voice_failed_ = false;   // logged once
};

// Names AudioSource for scene files.
void RegisterAudioComponents();

}  // namespace platform
