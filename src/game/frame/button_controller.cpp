/*
 * Turns touches on a sprite or UI image into button presses and runs the action set for the
 * button's kind. A touch down takes the focus, moves switch between the pressed and resting
 * pictures, and a release inside the collider becomes a press. OnButtonPress plays the sound and
 * offers the press to a PressGate; unless it is held, Notify tells the listeners and Act runs the
 * kind's action and then the follower.
 */
#include "game/frame/button_controller.h"

#include <map>

#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/assists.h"
#include "game/frame/input_manager.h"
#include "game/frame/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/input/colliders.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"

namespace game {

using platform::Vec2;

namespace {

// The number, not the position, identifies a kind: 8 is not used, so Catalog is 9 but sits in the
// ninth place, at index 8.
constexpr platform::EnumName kButtonNames[] = {
    {0, "Sounds"},          {1, "Music"},      {2, "Play"},  {3, "Settings"},
    {4, "Pause"},           {5, "Resume"},     {6, "Menu"},  {7, "Restart"},
    {9, "Catalog"},         {10, "BuyItem"},   {11, "Rate"}, {12, "Languages"},
    {13, "SelectLanguage"}, {14, "MoreGames"},
};

constexpr platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr platform::Color kWhite{1, 1, 1, 1};

// Which kind does what is fixed for the program, like the component types, so the table is
// shared by every engine context; registering twice only sets the same entries again.
struct ButtonActions {
  std::map<Button, ButtonController::Action> by_kind;
  ButtonController::Action follower = {};
};

ButtonController::Action SwitchTo(Scenes scene) {
  return [scene](ButtonController&) { SceneLoader::SwitchToScene(scene); };
}

// A retry at bedtime goes home, where Tumbo says good night.
void Retry(ButtonController&) {
  // Bedtime is looked up at each press, so a limit reached during the round already counts.
  SceneLoader::SwitchToScene(Assists::IsBedtime() ? Scenes::StartMenu : Scenes::PlayGround);
}

ButtonActions& Actions() {
  // Built on the first call, so SetAction needs no set-up before it. These three kinds work
  // without being registered.
  static ButtonActions actions{.by_kind = {{Button::Menu, SwitchTo(Scenes::StartMenu)},
                                           {Button::Restart, Retry},
                                           {Button::Catalog, SwitchTo(Scenes::Catalog)}}};
  return actions;
}

}  // namespace

std::span<const platform::EnumName> EnumNames(Button) {
  return kButtonNames;
}

void ButtonController::Fields(platform::FieldVisitor& f) {
  f.Field("type", type);
  f.Field("sprites", sprites);
  f.Field("radio", radio);
  f.Field("is_enabled", is_enabled);
  f.Field("is_active", is_active);
  f.Field("native_size", native_size);
  f.Field("click_sound", click_sound);
  f.Field("catalog_item", catalog_item);
}

void ButtonController::Awake() {
  button_renderer = gameObject()->GetComponent<platform::SpriteRenderer>();
  button_image = gameObject()->GetComponent<platform::Image>();
  // The Image decides: on an object with both components, colours and pictures go to it and the
  // renderer is left alone.
  new_ui = static_cast<bool>(button_image);
  // A button greyed out in the scene file looks it from the start.
  if (!is_active) EnableButton(false);
}

void ButtonController::OnEnable() {
  // A button switched off while pressed comes back with its resting picture.
  Init();
}

void ButtonController::Init() {
  ButtonUp();
}

void ButtonController::EnableButton(bool enable) {
  // is_active is what OnTouchDown checks, so greying a button also stops it from taking new
  // touches.
  is_active = enable;
  const platform::Color c = enable ? kWhite : kGrey;
  if (new_ui) {
    if (auto* image = button_image.Get()) image->color = c;
  } else if (auto* r = button_renderer.Get()) {
    r->color = c;
  }
}

void ButtonController::SetButtonState(bool enabled) {
  // Unlike is_active, this neither greys the button nor blocks touches; it only chooses the
  // pressed picture of a radio button.
  is_enabled = enabled;
  ButtonUp();
}

void ButtonController::SetSprite(const platform::AssetRef<platform::Sprite>& sprite) {
  if (sprite.path().empty()) return;  // a missing picture keeps the one shown
  if (new_ui) {
    if (auto* image = button_image.Get()) {
      image->sprite = sprite;
      if (native_size) image->SetNativeSize();
    }
  } else if (auto* r = button_renderer.Get()) {
    r->sprite = sprite;
  }
}

const platform::AssetRef<platform::Sprite>* ButtonController::SpriteAt(size_t index) const {
  // Null for a picture the button does not have, which lets callers keep the one on show.
  return index < sprites.size() ? &sprites[index] : nullptr;
}

void ButtonController::ButtonDown() {
  // Picture 1 is the pressed one, but a radio button with is_enabled off uses picture 3. If the
  // list is too short, the picture does not change.
  const size_t index = radio && !is_enabled ? 3 : 1;
  if (const auto* s = SpriteAt(index)) SetSprite(*s);
}

void ButtonController::ButtonUp() {
  if (const auto* s = SpriteAt(0)) SetSprite(*s);
}

bool ButtonController::Inside(Vec2 point) const {
  const auto* collider = gameObject()->GetComponent<platform::Collider2D>();
  // Without a collider no point is inside, so a release never becomes a press.
  return collider && collider->OverlapPoint(point);
}

bool ButtonController::OnTouchDown(Vec2) {
  // A greyed-out button lets the touch through to what lies below.
  if (!is_active) return false;
  // Marks the touch as begun on this button; moves and releases have no effect without it.
  focus = true;
  if (auto* input = InputManager::Instance()) input->SetFocus(this);
  ButtonDown();
  return true;
}

bool ButtonController::OnTouchMove(Vec2 point) {
  // A touch that did not begin here is still reported as handled, but leaves the picture alone.
  if (!focus) return true;
  if (Inside(point))
    ButtonDown();
  else
    ButtonUp();
  return true;
}

bool ButtonController::OnTouchUp(Vec2 point) {
  // The hit pass delivers the release again after the focused pass: no longer focused by then.
  if (!focus) return true;
  // Cleared before the press runs, so the second delivery of the same release stops at the check
  // above and can't press twice.
  focus = false;
  if (auto* input = InputManager::Instance()) input->RemoveFocus(this);
  ButtonUp();
  // Sliding off before letting go cancels the press.
  if (Inside(point)) OnButtonPress();
  return true;
}

bool ButtonController::OnTouchExit(Vec2) {
  // With the focus gone, a later release does nothing, even back inside the button.
  focus = false;
  ButtonUp();
  return true;
}

void ButtonController::OnButtonPress() {
  if (!click_sound.empty())
    AudioController::PlaySound(click_sound, StreamGroup::FX, 1.f, false);
  else
    framework::KRYDebugExtensions::Warning(
        framework::KRYDebug::Game,
        "WARNING: Click sound is not attached to button '" + gameObject()->name() + "'");
  // The gate comes after the sound, so a held press is still heard. Holding it skips both the
  // notice and the action; Confirm runs them later, while Cancel only sends its notice.
  if (auto* gate = gameObject()->GetComponent<PressGate>(); gate && gate->Hold(*this)) return;
  // Listeners are told before the action runs, as the action may switch the scene.
  Notify("");
  Act();
}

void ButtonController::Ask() const {
  Notify("ask");
}

void ButtonController::Confirm() {
  Notify("confirm");
  Act();
}

void ButtonController::Cancel() {
  Notify("cancel");
}

void ButtonController::Notify(std::string_view event) const {
  if (auto& events = platform::Events(); events.Listening<ButtonPressed>())
    events.Emit(ButtonPressed{*this, event});
}

void ButtonController::Act() {
  RunAction();
  // The follower runs after the action, and also for kinds that have no action.
  if (const Action& follower = Actions().follower) follower(*this);
}

void ButtonController::SetAction(Button kind, Action action) {
  // One action per kind: setting it again replaces the earlier one, including the built-in Menu,
  // Restart and Catalog.
  Actions().by_kind[kind] = std::move(action);
}

void ButtonController::SetPressFollower(Action follower) {
  Actions().follower = std::move(follower);
}

void ButtonController::RunAction() {
  const auto& by_kind = Actions().by_kind;
  // SetAction can store an empty function, and calling one would throw, so the entry is tested as
  // well as found. A kind without an action does nothing here.
  if (auto it = by_kind.find(type); it != by_kind.end() && it->second) it->second(*this);
}

}  // namespace game
