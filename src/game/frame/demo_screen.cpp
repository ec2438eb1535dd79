/*
 * Wires a button, a toggle and a tappable guest to small visible and audible reactions. Start
 * subscribes to the controls and sets the first greeting, steam state, music and voice; Update
 * polls touches for the guest; OnDestroy takes the listeners off again. Two counters drive what is
 * shown: clicks choose the guest's colour and the label's number, taps choose the greeting. The
 * scene handles are tested before use, so a scene may leave some of them unset.
 */
#include "game/frame/demo_screen.h"

#include "framework/localization/localization_manager.h"
#include "framework/panels/get_screen.h"
#include "game/audio/audio_controller.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/input/colliders.h"
#include "platform/input/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game {

void DemoScreen::Fields(platform::FieldVisitor& f) {
  f.Field("button", button);
  f.Field("buttonLabel", buttonLabel);
  f.Field("toggle", toggle);
  f.Field("guest", guest);
  f.Field("bubble", bubble);
  f.Field("steam", steam);
  f.Field("guestColors", guestColors);
  f.Field("greetings", greetings);
  f.Field("greetingKeys", greetingKeys);
  f.Field("clicksKey", clicksKey);
  f.Field("music", music);
  f.Field("voice", voice);
}

std::string DemoScreen::Greeting(int index) const {
  if (greetings.empty()) return {};
  // Wraps round the list: with three greetings, index 4 gives entry 1.
  const size_t i = static_cast<size_t>(index) % greetings.size();
  // The key list may be shorter than the greetings; an entry without a key shows its built-in text
  // untranslated.
  if (i >= greetingKeys.size()) return greetings[i];
  return framework::LocalizationManager::GetString(greetingKeys[i], greetings[i]);
}

void DemoScreen::Start() {
  // Handles, not `this`: the controls may outlive the screen.
  platform::Handle<DemoScreen> self(this);
  if (button)
    button_listener_ = button->onClick.AddListener([self] {
      if (DemoScreen* s = self.Get()) s->OnButtonClicked();
    });
  if (toggle) {
    toggle_listener_ = toggle->onValueChanged.AddListener([self](bool on) {
      if (DemoScreen* s = self.Get()) s->OnToggleChanged(on);
    });
    // The listener reports changes, so the steam is matched once here to the state the toggle
    // starts in.
    if (steam) steam->SetActive(toggle->isOn());
  }
  if (bubble && !greetings.empty()) bubble->text = Greeting(0);
  if (!music.empty()) AudioController::PlayMusic(music);
  if (!voice.empty()) AudioController::PlayVoice(voice);
}

void DemoScreen::OnDestroy() {
  // A listener id of 0 means Start never subscribed, so there is nothing to remove.
  if (button && button_listener_) button->onClick.RemoveListener(button_listener_);
  if (toggle && toggle_listener_) toggle->onValueChanged.RemoveListener(toggle_listener_);
}

void DemoScreen::Update() {
  if (!guest) return;
  platform::EventSystem* events = platform::EventSystem::current();
  for (int i = 0; i < platform::Input::touchCount(); ++i) {
    const platform::Touch touch = platform::Input::GetTouch(i);
    if (touch.phase != platform::TouchPhase::Began) continue;
    // A press on the buttons is theirs, even where the guest stands behind them.
    if (events && events->IsPointerOverGameObject(touch.fingerId)) continue;
    const platform::Vec3 world =
        framework::GetScreen::ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    platform::Collider2D* hit = platform::Physics2D::OverlapPoint({world.x, world.y});
    // Only one collider comes back for the point, so a tap counts only when that one sits on the
    // guest's own object.
    if (hit && hit->gameObject() == guest->gameObject()) OnGuestTapped();
  }
}

void DemoScreen::OnButtonClicked() {
  ++clicks_;
  // The count is raised first, so the first click shows colour 1; with five colours the fifth
  // click returns to colour 0.
  if (guest && !guestColors.empty())
    guest->color = guestColors[static_cast<size_t>(clicks_) % guestColors.size()];
  if (buttonLabel) {
    std::string text = framework::LocalizationManager::GetString(clicksKey, "Clicks: {0}");
    // A translation without the placeholder is shown unchanged; otherwise its first "{0}" becomes
    // the count.
    if (auto at = text.find("{0}"); at != std::string::npos)
      text.replace(at, 3, std::to_string(clicks_));
    buttonLabel->text = text;
  }
  AudioController::PlaySound("Coin");
  platform::Log::Info("Demo button clicked");
}

void DemoScreen::OnToggleChanged(bool on) {
  if (steam) steam->SetActive(on);
  platform::Log::Info(on ? "Demo toggle on" : "Demo toggle off");
}

void DemoScreen::OnGuestTapped() {
  // Start already showed greeting 0, so raising the count first makes the first tap move on to
  // greeting 1.
  ++guest_taps_;
  if (bubble) bubble->text = Greeting(guest_taps_);
  AudioController::PlaySound("Pop");
  platform::Log::Info("Demo guest tapped");
}

}  // namespace game
