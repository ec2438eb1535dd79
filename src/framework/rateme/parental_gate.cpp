/*
 * Puts a sum on screen and hands the outcome to the caller's callback, with one gate open at a
 * time. Ask builds the gate from its template, number keys climb the object tree to reach Press,
 * and Press waits for more digits, draws a new sum or ends in Finish. Finish and OnDestroy both
 * move the stored callback out before running it, so whichever comes first gives the only answer.
 */
#include "framework/rateme/parental_gate.h"

#include <algorithm>

#include "framework/audio/audio_controller_base.h"
#include "framework/localization/localization_manager.h"
#include "framework/runtime/service_container.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"

namespace framework {

namespace {
struct GateState {
  platform::Handle<ParentalGate> current;
};
GateState& G() {
  return platform::Statics<GateState>();
}
}  // namespace

ParentalGate* ParentalGate::Ask(std::function<void(bool passed)> answered) {
  // Holds the callback by reference, so it may only be used before answered is moved into the gate
  // further down.
  auto refuse = [&answered] {
    if (answered) answered(false);
    return nullptr;
  };
  if (G().current) {
    platform::Log::Warning("Parental gate: one is already open; the new request is refused");
    return refuse();
  }
  auto original = platform::Resources::LoadTemplate(kTemplate);
  if (!original) {
    platform::Log::Error("Parental gate: template \"ParentalGate\" not found; nothing leaves");
    return refuse();
  }
  // Last under the service canvas: above every panel and the fade.
  platform::GameObject* go = ServiceContainer::InstantiateUI(original);
  ParentalGate* gate = go ? go->GetComponentInChildren<ParentalGate>() : nullptr;
  if (!gate) {
    platform::Log::Error("Parental gate: the template has no ParentalGate; nothing leaves");
    if (go) platform::Object::Destroy(go);
    return refuse();
  }
  gate->answered_ = std::move(answered);
  G().current = gate;
  if (gate->title)
    gate->title->text = LocalizationManager::GetString("parental_gate_title", "Ask a grown-up");
  // The listener captures the raw gate pointer, so its id is kept for OnDestroy to remove it.
  if (gate->close_button)
    gate->close_listener_ = gate->close_button->onClick.AddListener([gate] { gate->Cancel(); });
  gate->NewSum();
  // A child who cannot read still hears that this is not for them.
  gate->voice_ = AudioControllerBase::PlayVoice(kVoice);
  return gate;
}

ParentalGate* ParentalGate::Current() {
  return G().current.Get();
}

void ParentalGate::Fields(platform::FieldVisitor& f) {
  f.Field("title", title);
  f.Field("question", question);
  f.Field("answer", answer);
  f.Field("close_button", close_button);
}

void ParentalGate::NewSum() {
  // 10 to 18: two digits to type, beyond a small child's counting on fingers.
  first = platform::Random::Range(4, 10);
  // The upper bound is excluded, so first is 4 to 9. The lower bound here keeps the sum at 10 or
  // more: first 4 gives second 6 to 9, while first 9 gives max(2, 1) = 2, so 2 to 9.
  second = platform::Random::Range(std::max(2, 10 - first), 10);
  entered.clear();
  Refresh();
}

void ParentalGate::Refresh() {
  if (question) question->text = std::to_string(first) + " + " + std::to_string(second) + " = ?";
  if (answer) answer->text = entered.empty() ? "_ _" : entered;
}

void ParentalGate::Press(int digit) {
  // Finish empties answered_, so keys that arrive after it change nothing.
  if (!answered_) return;
  if (digit < 0) {
    if (!entered.empty()) entered.pop_back();
    Refresh();
    return;
  }
  if (digit > 9) return;
  entered += static_cast<char>('0' + digit);
  const std::string expected = std::to_string(first + second);
  // The entry is judged as soon as it is as long as the sum. For 7 + 5, typing 1 only refreshes,
  // and 2 then makes 12 and passes.
  if (entered.size() < expected.size()) {
    Refresh();
    return;
  }
  if (entered == expected) {
    Finish(true);
    return;
  }
  // The count runs on across sums, because NewSum clears the typed digits but not this.
  if (++wrong_answers >= kMaxWrongAnswers) {
    platform::Log::Info("Parental gate: three wrong answers, closed");
    Finish(false);
    return;
  }
  NewSum();
}

void ParentalGate::Cancel() {
  Finish(false);
}

void ParentalGate::Finish(bool passed) {
  voice_.Stop();
  // The callback moves to a local and the slot is cleared before the call, so the callback needs
  // nothing from this gate and may itself call Ask again.
  auto answered = std::move(answered_);
  answered_ = nullptr;
  if (G().current.Get() == this) G().current.Reset();
  platform::Object::Destroy(gameObject());
  if (answered) answered(passed);
}

void ParentalGate::OnDestroy() {
  if (close_button && close_listener_) close_button->onClick.RemoveListener(close_listener_);
  close_listener_ = 0;
  // Clears the slot only while it still names this gate, so a newer gate stays registered.
  if (G().current.Get() == this) G().current.Reset();
  // Destroyed unanswered (the service canvas went away): refused.
  if (auto answered = std::move(answered_)) {
    answered_ = nullptr;
    answered(false);
  }
}

void ParentalGateKey::Fields(platform::FieldVisitor& f) {
  ButtonClickHandler::Fields(f);
  f.Field("digit", digit);
}

void ParentalGateKey::OnButtonClick() {
  // The nearest ancestor holding a gate gets the digit, starting with the key's own object. A key
  // outside a gate does nothing.
  for (platform::GameObject* go = gameObject(); go; go = go->parent())
    if (auto* gate = go->GetComponent<ParentalGate>()) {
      gate->Press(digit);
      return;
    }
}

void RegisterParentalGateComponents() {
  platform::ComponentRegistry::Register<ParentalGate>();
  platform::ComponentRegistry::Register<ParentalGateKey>();
}

}  // namespace framework
