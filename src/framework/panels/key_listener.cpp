/*
 * Polls a list of keys each frame and hands a press to the shared event or, if there are captures,
 * to the newest one alone. The keys, listeners and captures sit in one static record outside the
 * agent, which only does the polling. Calls that change them also switch the agent on or off.
 */
#include "framework/panels/key_listener.h"

#include <algorithm>
#include <vector>

#include "framework/runtime/safe_event.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/engine.h"

namespace framework {

using platform::KeyCode;

namespace {
struct KeyListenerState {
  std::list<KeyCode> keys_to_check{KeyCode::Escape};
  SafeEvent<void(KeyCode)> on_key_pressed;
  std::vector<KeyListener::Listener> captures;  // the last one hears
  bool listened() const { return on_key_pressed || !captures.empty(); }
};
KeyListenerState& S() {
  return platform::Statics<KeyListenerState>();
}

void SetAgentEnabled(bool enabled) {
  if (KeyListener* agent = KeyListener::Instance()) agent->SetEnabled(enabled);
}
}  // namespace

void KeyListener::AddKey(KeyCode key, Listener on_pressed) {
  auto& s = S();
  // RemoveKey switches the agent off when the list runs empty, though listeners stay. The first
  // key added afterwards must wake it, so this test comes before the push.
  if (s.keys_to_check.empty() && (on_pressed || s.listened())) SetAgentEnabled(true);
  if (std::find(s.keys_to_check.begin(), s.keys_to_check.end(), key) == s.keys_to_check.end())
    s.keys_to_check.push_back(key);
  if (on_pressed) SubscribeOnKeyPressed(std::move(on_pressed));
}

void KeyListener::RemoveKey(KeyCode key) {
  auto& s = S();
  s.keys_to_check.remove(key);
  if (s.keys_to_check.empty()) SetAgentEnabled(false);
}

void KeyListener::SubscribeOnKeyPressed(Listener listener) {
  CheckAgent();
  S().on_key_pressed += std::move(listener);
  // A fresh agent switches itself off in OnAgentAwake while nothing listens yet, so it has to be
  // enabled after the listener is added.
  SetAgentEnabled(true);
}

void KeyListener::UnsubscribeOnKeyPressed(const Listener& listener) {
  auto& s = S();
  s.on_key_pressed -= listener;
  if (!s.listened()) SetAgentEnabled(false);
}

void KeyListener::Capture(Listener listener) {
  if (!listener) return;
  CheckAgent();
  auto& c = S().captures;
  // Capturing again moves a listener to the top instead of stacking it twice: with A and B held,
  // capturing A leaves B, A.
  c.erase(std::remove(c.begin(), c.end(), listener), c.end());
  c.push_back(std::move(listener));
  SetAgentEnabled(!S().keys_to_check.empty());
}

void KeyListener::Release(const Listener& listener) {
  auto& s = S();
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), listener), s.captures.end());
  if (!s.listened()) SetAgentEnabled(false);
}

const std::list<KeyCode>& KeyListener::keys_to_check() {
  return S().keys_to_check;
}

void KeyListener::OnAgentAwake() {
  if (!S().listened()) SetEnabled(false);
}

void KeyListener::Update() {
  // A key pressed while the screen is changing would act on a scene that is going away.
  if (SceneLoaderBase::IsLoadingLevel()) return;
  auto& s = S();
  const auto down = [](KeyCode key) { return platform::Input::GetKeyDown(key); };
  if (std::none_of(s.keys_to_check.begin(), s.keys_to_check.end(), down)) return;
  // A copy only on frames with a press: listeners may add or remove keys while they run.
  const std::list<KeyCode> keys = s.keys_to_check;
  for (KeyCode key : keys) {
    if (!down(key)) continue;
    // Looked up anew for each key, so a capture added or released by the first key's listener
    // already counts for a second key pressed in the same frame.
    if (s.captures.empty()) {
      s.on_key_pressed.Invoke(key);
    } else {
      // A copy: the capture may release itself while it runs.
      const Listener top = s.captures.back();
      top(key);
    }
  }
}

}  // namespace framework
