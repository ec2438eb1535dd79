// The first-day tutorial of the cafe: voice lines and the pointing finger, one hint per step of a
// service, each started by the game event that shows the player is ready for it.
#include <string>
#include <utility>

#include "game/audio/audio_controller.h"
#include "game/round/bar_place.h"
#include "game/round/customer.h"
#include "game/round/playground_controller.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/upgrades/finger_tip.h"

namespace game {

namespace {

constexpr platform::Vec3 kUp{0, 1, 0};
// How long the repeating prompt stays quiet before and between its lines.
constexpr double kRepeatPause = 5.0;

// Plays a line and gives the seconds it has left, so a routine can wait for its end.
platform::WaitForSeconds Say(const std::string& line, StreamGroup group = StreamGroup::VOICE) {
  return {static_cast<float>(AudioController::PlaySound(line, group, 1.f))};
}

void StopVoice() {
  AudioController::Release(StreamGroup::VOICE);
}

void ShowFinger() {
  if (FingerTip* finger = FingerTip::Instance()) {
    finger->FingerActive(true);
    finger->ChangeAniamtion("tap");
  }
}

void PlaceFinger(const platform::Vec3& at) {
  if (FingerTip* finger = FingerTip::Instance()) finger->Position(at);
}

template <class T>
const platform::Transform* FirstAlive(const std::vector<platform::Handle<T>>& list) {
  for (const auto& h : list)
    if (const T* t = h.Get()) return &t->transform();
  return nullptr;
}

void PointAt(const platform::Transform* target, const platform::Vec3& offset) {
  ShowFinger();
  if (target) PlaceFinger(target->position() + offset);
}

}  // namespace

void PlaygroundController::ShowHint() {
  StopCoroutine(playHintSound);
  StopCoroutine(repeatHintSound);
  playHintSound = {};
  repeatHintSound = {};
  is_hint_active = true;
  const int hint = hint_number;
  hint_number += 1;
  if (hint < 7) RoundTrace::Emit("hint", {{"number", hint}, {"event", "show"}});
  playHintSound = StartCoroutine(PlayHintSound(hint));
}

void PlaygroundController::StopHint() {
  if (FingerTip* finger = FingerTip::Instance()) finger->FingerActive(false);
  StopCoroutine(playHintSound);
  StopCoroutine(repeatHintSound);
  playHintSound = {};
  repeatHintSound = {};
  // Named after the last hint shown; before the first there is nothing to report.
  if (hint_number == 0) return;
  RoundTrace::Emit("hint", {{"number", hint_number - 1},
                            {"event", std::string(is_hint_active ? "stop" : "end")}});
}

platform::Routine PlaygroundController::PlayHintSound(int hint) {
  // The last line of most hints repeats until the player does what it asks.
  std::string prompt;
  switch (hint) {
    case 0:
      PointAt(FirstAlive(arrivals_.customers), kUp);
      co_yield Say("hp-7");
      prompt = "hp-7";
      break;
    case 1:
      if (const platform::Transform* t = FirstAlive(tables))
        PlaceFinger(t->position() - kUp * 0.6f);
      StopVoice();
      co_yield Say("hp-8");
      co_yield Say("hp-9");
      prompt = "hp-9";
      break;
    case 2:
      // Among the effects, so the next hint's voice stop does not cut it short.
      StopVoice();
      Say("hp-10", StreamGroup::FX);
      co_return;
    case 3:
      StopVoice();
      co_yield Say("hp-11");
      co_yield Say("hp-12");
      ShowFinger();
      co_yield Say("hp-7");
      prompt = "hp-7";
      break;
    case 4:
      StopVoice();
      co_yield Say("hp-13");
      co_yield Say("hp-14");
      PointAt(FirstAlive(kitchen_.bar_places), {});
      co_yield Say("hp-15");
      prompt = "hp-15";
      break;
    case 5:
      StopVoice();
      co_yield Say("hp-16");
      PointAt(FirstAlive(tables), kUp * -0.6f);
      co_yield Say("hp-7");
      prompt = "hp-7";
      break;
    case 6:
      StopVoice();
      co_yield Say("hp-17");
      ShowFinger();
      co_yield Say("hp-9");
      prompt = "hp-9";
      break;
    default:
      is_hint_active = false;
      RoundTrace::Emit("hint", {{"number", hint}, {"event", std::string("end")}});
      co_return;
  }
  // From here the tutorial waits for the player's step (the day holds still meanwhile).
  RoundTrace::Emit("hint", {{"number", hint}, {"event", std::string("prompt")}});
  repeatHintSound = StartCoroutine(RepeatHintSound(std::move(prompt)));
}

platform::Routine PlaygroundController::RepeatHintSound(std::string hintName) {
  co_yield platform::WaitForSeconds{kRepeatPause};
  while (is_hint_active || collect_all_money_enabled) {
    co_yield platform::WaitForSeconds{Say(hintName).seconds + kRepeatPause};
  }
}

}  // namespace game
