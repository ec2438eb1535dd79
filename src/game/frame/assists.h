#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "game/audio/audio_controller.h"
#include "game/motion/calm_motion.h"
#include "platform/core/object.h"

namespace game {

// What the assists tell a listener (the headless trace): "play_time" with "counting" (the
// count's stored value moved on), "limit" (today's time is up), "good_night" (the menu said so
// instead of a day), "waiting" (Play was tapped at bedtime) or "reopened" (a grown-up opened
// the corner); "waiter" with "queued", "unqueued", "dropped" or "done"; "calm_motion" with
// "on" or "off".
struct AssistEvent {
  std::string_view assist;
  std::string_view event;
  std::string_view target = {};
};

enum class VolumeStep { Off = 0, Soft = 1, Loud = 2 };

// The grown-ups' assists and their stored preferences. Every setter stores at once (the corner
// calls them); every getter reads the store, so a change holds from the next question on.
class Assists {
 public:
  static constexpr const char* play_time_pref = "AssistPlayTime";           // minutes a day, 0 off
  static constexpr const char* play_time_day_pref = "AssistPlayTimeDay";    // yyyymmdd
  static constexpr const char* play_time_used_pref = "AssistPlayTimeUsed";  // seconds that day
  static constexpr const char* calm_motion_pref = kCalmMotionPref;
  static constexpr const char* patient_waiter_pref = "AssistPatientWaiter";
  static constexpr const char* fx_volume_pref = "AssistVolumeFx";
  static constexpr const char* voice_volume_pref = "AssistVolumeVoice";
  static constexpr const char* music_volume_pref = "AssistVolumeMusic";
  // The count is stored this often (of counted seconds), so a kill loses at most this much.
  static constexpr float kStoreEvery = 10.f;
  static constexpr float kSoftVolume = 0.4f;

  static std::span<const int> PlayTimeChoices();  // 0, 10, 20, 30, 45
  static int PlayTimeMinutes();
  // A value not among the choices is stored as off.
  static void SetPlayTimeMinutes(int minutes);

  // Counts seconds of play on the calendar day `today` (yyyymmdd); another day starts at 0.
  static void CountPlay(float seconds, int today);
  static float PlayedOn(int today);
  static bool IsBedtime(int today);
  static bool IsBedtime();
  // A grown-up opened the corner: today's count starts again.
  static void GrownUpOpenedCorner();
  static int Today();  // the local calendar date as yyyymmdd

  static bool CalmMotion();
  static void SetCalmMotion(bool on);
  // Off while the bot plays, whatever is stored: it taps as the rule without the queue wants.
  static bool PatientWaiter();
  static void SetPatientWaiter(bool on);
  static void HoldPatientWaiterOff(bool hold);

  static VolumeStep Volume(StreamGroup group);
  static void SetVolume(StreamGroup group, VolumeStep step);
  static float StepVolume(VolumeStep step);
  // Gives the groups the stored steps.
  static void ApplyVolumes();

  // What the platform says about reduced motion (the program sets the desktop's for a window;
  // none: nothing is asked).
  using MotionProbe = std::function<std::optional<bool>()>;
  static void SetReducedMotionProbe(MotionProbe probe);
  // At start-up: calm motion from the platform on the first start, the volumes, and the clock
  // object that counts play time.
  static void Start();
  // Stores what is counted now (going to the background, quitting).
  static void StorePlayTime();
  // Drops what is counted but not yet stored (tests; a fresh engine).
  static void ForgetUnstored();

  static void Emit(std::string_view assist, std::string_view event, std::string_view target = {});
};

// Counts play time while the game is in front and not paused; kept across loads.
class PlayTimeClock : public platform::Component {
  RC_COMPONENT(PlayTimeClock)
 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool background_ = false;
};

}  // namespace game
