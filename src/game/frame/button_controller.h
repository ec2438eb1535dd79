#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/input_base.h"
#include "platform/core/asset_ref.h"
#include "platform/core/handle.h"
#include "platform/core/scene_file.h"
#include "platform/render/sprite.h"

namespace platform {
class Image;
class SpriteRenderer;
}  // namespace platform

namespace game {

// The kind decides what a press does.
enum class Button {
  Sounds = 0,
  Music = 1,
  Play = 2,
  Settings = 3,
  Pause = 4,
  Resume = 5,
  Menu = 6,
  Restart = 7,
  Catalog = 9,
  BuyItem = 10,
  Rate = 11,
  Languages = 12,
  SelectLanguage = 13,
  MoreGames = 14,
};
std::span<const platform::EnumName> EnumNames(Button);

class ButtonController;

// A component beside a button that may hold its press back, to ask first; it lets the press go
// on later with ButtonController::Confirm or drops it with Cancel.
class PressGate : public platform::Component {
 public:
  // True when the press waits (or was the answer "no" to a question already asked).
  virtual bool Hold(ButtonController& button) = 0;
};

// The game's sprite button: pressed and released sprites, a click sound, greying out, and the
// press action of its kind. The actions are a table that each part of the game fills with its
// own kinds when it registers, so the button knows none of the screens it serves.
class ButtonController : public InputBase {
  RC_COMPONENT(ButtonController)
 public:
  Button type = Button::Sounds;
  // [0] released, [1] pressed, [3] pressed while a radio button is off; [2] is not read.
  std::vector<platform::AssetRef<platform::Sprite>> sprites;
  bool radio = false;
  bool is_enabled = true;
  bool is_active = true;
  bool native_size = true;
  std::string click_sound;                             // clip name
  platform::Handle<platform::Component> catalog_item;  // BuyItem: the catalog item it buys

  void Init();
  void EnableButton(bool enable);
  void SetButtonState(bool enabled);
  void SetSprite(const platform::AssetRef<platform::Sprite>& sprite);
  void ButtonDown();
  void ButtonUp();
  void OnButtonPress();
  // A press held back by the button's gate: it asks, goes on with the action, or is dropped.
  void Ask() const;
  void Confirm();
  void Cancel();

  // What a press of `kind` does after the click; a kind without an action only clicks (other
  // components on the object do the rest). The scene switches of this folder are filled in.
  using Action = std::function<void(ButtonController& button)>;
  static void SetAction(Button kind, Action action);
  // Runs after the action of every press, whatever its kind.
  static void SetPressFollower(Action follower);
  // The action of this button's kind, as a press runs it.
  void RunAction();

  bool OnTouchDown(platform::Vec2 point) override;
  bool OnTouchUp(platform::Vec2 point) override;
  bool OnTouchMove(platform::Vec2 point) override;
  bool OnTouchExit(platform::Vec2 point) override;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool Inside(platform::Vec2 point) const;
  const platform::AssetRef<platform::Sprite>* SpriteAt(size_t index) const;
  void Notify(std::string_view event) const;
  void Act();

  platform::Handle<platform::SpriteRenderer> button_renderer;
  platform::Handle<platform::Image> button_image;
  bool new_ui = false;
};

// Every press of a sprite button (the headless trace listens); not part of the game's logic.
// `event` is empty for a plain press, else "ask", "confirm" or "cancel" for a press a gate held
// back.
struct ButtonPressed {
  const ButtonController& button;
  std::string_view event = {};
};

}  // namespace game
