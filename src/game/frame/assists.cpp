/*
 * Keeps the assists' settings in PlayerPrefs and measures the day's play against a limit.
 * PlayTimeClock, which Start creates, passes each counted frame to CountPlay; seconds gather in
 * the slot and move to the store in batches. PlayedOn adds the stored and unstored parts, and
 * IsBedtime compares the sum with the limit. Going to the background or quitting stores the rest
 * through StorePlayTime.
 */
#include "game/frame/assists.h"

#include <algorithm>
#include <ctime>

#include "framework/panels/pause_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"

namespace game {

namespace {

// Zero means no limit. The getter and the setter both check against this list, and the corner's
// key steps through it in this order.
constexpr int kPlayTimeChoices[] = {0, 10, 20, 30, 45};

// Counted seconds not yet in the store, and the day they belong to.
struct PlayTimeSlot {
  // Zero means nothing has been counted in this run; it can't match a real yyyymmdd day.
  int day = 0;
  float unstored = 0;
  bool limit_told = false;
  bool waiter_held_off = false;
  Assists::MotionProbe motion_probe;
  platform::Handle<platform::GameObject> clock;
};

PlayTimeSlot& Slot() {
  return platform::Statics<PlayTimeSlot>();
}

const char* VolumePref(StreamGroup group) {
  switch (group) {
    case StreamGroup::FX:
      return Assists::fx_volume_pref;
    case StreamGroup::VOICE:
      return Assists::voice_volume_pref;
    case StreamGroup::MUSIC:
      break;
  }
  return Assists::music_volume_pref;
}

int StoredDay() {
  return platform::PlayerPrefs::GetInt(Assists::play_time_day_pref, 0);
}

float StoredUsed(int today) {
  // A count from another day reads as 0, so nothing has to clear the store at midnight.
  return StoredDay() == today ? platform::PlayerPrefs::GetFloat(Assists::play_time_used_pref, 0)
                              : 0.f;
}

// The day goes in with the seconds: under an old day, StoredUsed would read the new count as 0.
void StoreCount(int today, float used) {
  if (StoredDay() != today) platform::PlayerPrefs::SetInt(Assists::play_time_day_pref, today);
  platform::PlayerPrefs::SetFloat(Assists::play_time_used_pref, used);
  platform::PlayerPrefs::Save();
}

}  // namespace

std::span<const int> Assists::PlayTimeChoices() {
  return kPlayTimeChoices;
}

int Assists::PlayTimeMinutes() {
  const int m = platform::PlayerPrefs::GetInt(play_time_pref, 0);
  // A stored number that is not on the list, such as 15, reads as off.
  return std::ranges::find(kPlayTimeChoices, m) != std::end(kPlayTimeChoices) ? m : 0;
}

void Assists::SetPlayTimeMinutes(int minutes) {
  if (std::ranges::find(kPlayTimeChoices, minutes) == std::end(kPlayTimeChoices)) minutes = 0;
  platform::PlayerPrefs::SetInt(play_time_pref, minutes);
  // Lets the limit be announced again: after a change from 10 to 20 minutes, the event is also
  // sent at 20.
  Slot().limit_told = false;
}

float Assists::PlayedOn(int today) {
  const PlayTimeSlot& s = Slot();
  // Unstored seconds count only for the day they were gathered on.
  return StoredUsed(today) + (s.day == today ? s.unstored : 0.f);
}

void Assists::CountPlay(float seconds, int today) {
  PlayTimeSlot& s = Slot();
  if (s.day != today) {
    // A new calendar day (or the first count of this run): what was unstored belongs to the
    // old one, which no longer matters.
    s.day = today;
    s.unstored = 0;
    s.limit_told = false;
  }
  // With the limit off nothing is counted, so earlier play does not weigh on a limit switched on
  // later.
  if (PlayTimeMinutes() == 0 || seconds <= 0) return;
  s.unstored += seconds;
  // For 20 minutes the limit is 1200 seconds: 1195 stored and 5 unstored reach it, and are stored
  // at once although the batch is still under kStoreEvery.
  const bool limit = PlayedOn(today) >= PlayTimeMinutes() * 60.f;
  if (s.unstored >= kStoreEvery || limit) {
    StoreCount(today, StoredUsed(today) + s.unstored);
    s.unstored = 0;
  }
  if (limit && !s.limit_told) {
    s.limit_told = true;
    Emit("play_time", "limit");
  }
}

bool Assists::IsBedtime(int today) {
  const int minutes = PlayTimeMinutes();
  // Without the first test an unset limit would make it bedtime from the start, as 0 >= 0 holds.
  return minutes > 0 && PlayedOn(today) >= minutes * 60.f;
}

bool Assists::IsBedtime() {
  return IsBedtime(Today());
}

void Assists::GrownUpOpenedCorner() {
  PlayTimeSlot& s = Slot();
  // The unstored part has to go too, or PlayedOn would start above 0.
  s.unstored = 0;
  s.limit_told = false;
  StoreCount(Today(), 0);
  Emit("play_time", "reopened");
}

int Assists::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  // tm_year counts from 1900 and tm_mon from 0, so both are corrected before the digits are put
  // side by side.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool Assists::CalmMotion() {
  return CalmMotionOn();
}

void Assists::SetCalmMotion(bool on) {
  platform::PlayerPrefs::SetInt(calm_motion_pref, on ? 1 : 0);
  Emit("calm_motion", on ? "on" : "off");
}

void Assists::HoldPatientWaiterOff(bool hold) {
  Slot().waiter_held_off = hold;
}

bool Assists::PatientWaiter() {
  // The hold hides the stored choice without changing it, so it is back once the hold ends.
  if (Slot().waiter_held_off) return false;
  return platform::PlayerPrefs::GetInt(patient_waiter_pref, 0) != 0;
}

void Assists::SetPatientWaiter(bool on) {
  platform::PlayerPrefs::SetInt(patient_waiter_pref, on ? 1 : 0);
}

VolumeStep Assists::Volume(StreamGroup group) {
  const int v = platform::PlayerPrefs::GetInt(VolumePref(group), int(VolumeStep::Loud));
  // An out-of-range number is pulled to the nearest step: 7 reads as Loud.
  return VolumeStep(std::clamp(v, 0, 2));
}

float Assists::StepVolume(VolumeStep step) {
  switch (step) {
    case VolumeStep::Off:
      return 0.f;
    case VolumeStep::Soft:
      return kSoftVolume;
    case VolumeStep::Loud:
      break;
  }
  return 1.f;
}

void Assists::SetVolume(StreamGroup group, VolumeStep step) {
  platform::PlayerPrefs::SetInt(VolumePref(group), int(step));
  AudioController::SetStreamsVolume(group, StepVolume(step));
}

void Assists::ApplyVolumes() {
  for (StreamGroup g : {StreamGroup::FX, StreamGroup::VOICE, StreamGroup::MUSIC})
    AudioController::SetStreamsVolume(g, StepVolume(Volume(g)));
}

void Assists::Start() {
  // Until a choice is stored, each start asks; the first that hears "reduced" stores it on.
  const MotionProbe& probe = Slot().motion_probe;
  // The key is tested before the probe is called, so a stored "off" is never overruled. A probe
  // with no answer counts as not reduced, and stores nothing.
  if (probe && !platform::PlayerPrefs::HasKey(calm_motion_pref) && probe().value_or(false))
    SetCalmMotion(true);
  ApplyVolumes();
  PlayTimeSlot& s = Slot();
  // Start can run again without making a second clock, which would count each second twice.
  if (!s.clock.Get()) {
    platform::GameObject* go = platform::GameObject::Create("PlayTimeClock");
    platform::Object::DontDestroyOnLoad(go);
    go->AddComponent<PlayTimeClock>();
    s.clock = go;
  }
}

void Assists::StorePlayTime() {
  PlayTimeSlot& s = Slot();
  // Stored under the day it was counted on, not Today(), so seconds from before midnight stay with
  // their own day.
  if (s.day == 0 || s.unstored <= 0) return;
  StoreCount(s.day, StoredUsed(s.day) + s.unstored);
  s.unstored = 0;
}

void Assists::SetReducedMotionProbe(MotionProbe probe) {
  Slot().motion_probe = std::move(probe);
}

void Assists::ForgetUnstored() {
  PlayTimeSlot& s = Slot();
  s.day = 0;
  s.unstored = 0;
  s.limit_told = false;
}

void Assists::Emit(std::string_view assist, std::string_view event, std::string_view target) {
  if (auto& events = platform::Events(); events.Listening<AssistEvent>())
    events.Emit(AssistEvent{assist, event, target});
}

void PlayTimeClock::Update() {
  if (background_ || !platform::Application::isFocused() || framework::PauseManager::IsPaused())
    return;
  // Unscaled time, so a change of the game's time scale does not stretch or shorten the allowance.
  Assists::CountPlay(platform::Time::unscaledDeltaTime(), Assists::Today());
}

void PlayTimeClock::OnApplicationPause(bool paused) {
  background_ = paused;
  // Going to the background may be the last the game hears before a kill.
  if (paused) Assists::StorePlayTime();
}

void PlayTimeClock::OnApplicationQuit() {
  Assists::StorePlayTime();
}

}  // namespace game
