/*
 * Asks multiplication questions and reports through a callback whether they were passed. Ask opens
 * the single gate from its template, captures the keys and sets the first task; digit keys find
 * their gate by walking up the object tree and call Press, which judges the entry. Passing,
 * failing and cancelling all meet in Finish, while OnDestroy refuses a gate that goes away
 * unanswered. The callback is moved out before it is called, so one request gets one answer.
 */
#include "framework/rateme/parental_gate.h"

#include <utility>

#include "framework/audio/audio_controller_base.h"
#include "framework/localization/localization_manager.h"
#include "framework/panels/key_listener.h"
#include "framework/runtime/service_container.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"

namespace framework {

namespace {
struct GateState {
  // A handle, so a destroyed gate reads as none open.
  platform::Handle<ParentalGate> current;
};
GateState& G() {
  return platform::Statics<GateState>();
}
}  // namespace

// A request that cannot open a gate calls answered(false) before Ask returns null, so callers must
// be ready for the answer during the call itself.
ParentalGate* ParentalGate::Ask(std::function<void(bool passed)> answered) {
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
  // From here the gate owns the callback, and refuse can no longer be used.
  gate->answered_ = std::move(answered);
  G().current = gate;
  if (gate->title)
    gate->title->text = LocalizationManager::GetString("parental_gate_title", "Ask a grown-up");
  if (gate->close_button)
    gate->close_listener_ = gate->close_button->onClick.AddListener([gate] { gate->Cancel(); });
  // The back key answers the gate alone, not the pause or the screen under it.
  KeyListener::AddKey(platform::KeyCode::Escape);
  KeyListener::Capture(KeyListener::Listener::Bind(gate, &ParentalGate::OnKey));
  gate->NewTask();
  // A child who cannot read still hears that this is not for them; the task itself is never
  // spoken.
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

std::string ParentalGate::TaskText(int first, int second) {
  static constexpr const char* kWords[] = {"three", "four",  "five", "six",
                                           "seven", "eight", "nine"};
  // Factors in range use the word table, which must run in order from kMinFactor to kMaxFactor;
  // others fall back to digits. With the default texts, 4 and 7 read "four times seven = ?".
  auto word = [](int n) {
    if (n < kMinFactor || n > kMaxFactor) return std::to_string(n);
    return LocalizationManager::GetString("parental_gate_" + std::to_string(n),
                                          kWords[n - kMinFactor]);
  };
  std::string text = LocalizationManager::GetString("parental_gate_task", "{0} times {1} = ?");
  // Word order is the language's: each place holder once, wherever the table puts it.
  LocalizationManager::FillIn(text, 0, word(first));
  LocalizationManager::FillIn(text, 1, word(second));
  return text;
}

void ParentalGate::NewTask() {
  // The + 1 lets kMaxFactor itself be drawn.
  first = platform::Random::Range(kMinFactor, kMaxFactor + 1);
  second = platform::Random::Range(kMinFactor, kMaxFactor + 1);
  entered.clear();
  if (question) question->text = TaskText(first, second);
  Refresh();
}

void ParentalGate::Refresh() {
  if (answer) answer->text = entered.empty() ? "_ _" : entered;
}

// A negative digit erases the last one, and values above 9 are ignored. There is no confirm key:
// the entry is judged once it is as long as the product. For 4 times 7, "2" waits and "28" is
// judged; for a product of 9, one digit is enough.
void ParentalGate::Press(int digit) {
  if (!answered_) return;
  if (digit < 0) {
    if (!entered.empty()) entered.pop_back();
    Refresh();
    return;
  }
  if (digit > 9) return;
  entered += static_cast<char>('0' + digit);
  const std::string expected = std::to_string(first * second);
  if (entered.size() < expected.size()) {
    Refresh();
    return;
  }
  // Right answers must come in a row, while wrong ones add up over the gate's whole life and are
  // not cleared by a right one.
  if (entered == expected) {
    if (++right_answers >= kTasksToPass) {
      Finish(true);
      return;
    }
  } else if (++wrong_answers >= kMaxWrongAnswers) {
    platform::Log::Info("Parental gate: three wrong answers, closed");
    Finish(false);
    return;
  } else {
    // A wrong answer starts the row again.
    right_answers = 0;
  }
  NewTask();
}

void ParentalGate::OnKey(platform::KeyCode key) {
  if (key == platform::KeyCode::Escape && answered_) Cancel();
}

void ParentalGate::Cancel() {
  Finish(false);
}

void ParentalGate::Finish(bool passed) {
  voice_.Stop();
  // The callback is taken out and the current gate cleared before the call, so OnDestroy has
  // nothing left to answer and the callback may open a new gate with Ask.
  auto answered = std::move(answered_);
  answered_ = nullptr;
  if (G().current.Get() == this) G().current.Reset();
  platform::Object::Destroy(gameObject());
  if (answered) answered(passed);
}

void ParentalGate::OnDestroy() {
  if (close_button && close_listener_) close_button->onClick.RemoveListener(close_listener_);
  // Binds the same object and method as the Capture in Ask, so that the listener can be matched.
  KeyListener::Release(KeyListener::Listener::Bind(this, &ParentalGate::OnKey));
  close_listener_ = 0;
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
  // The search starts at the key's own object and the nearest gate takes the digit; with none
  // above, the press is dropped.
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
