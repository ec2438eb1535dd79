#include "game/frame/button_controller.h"

#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/input_manager.h"
#include "game/frame/scene_loader.h"
#include "game/map_menu/map_controller.h"
#include "game/map_menu/menu_controller.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/catalog_tutorial.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/colliders.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"

namespace game {

using platform::Vec2;

namespace {

constexpr platform::EnumName kButtonNames[] = {
    {0, "Sounds"},          {1, "Music"},      {2, "Play"},  {3, "Settings"},
    {4, "Pause"},           {5, "Resume"},     {6, "Menu"},  {7, "Restart"},
    {9, "Catalog"},         {10, "BuyItem"},   {11, "Rate"}, {12, "Languages"},
    {13, "SelectLanguage"}, {14, "MoreGames"},
};

constexpr platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr platform::Color kWhite{1, 1, 1, 1};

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
  new_ui = static_cast<bool>(button_image);
  // A button greyed out in the scene file looks it from the start.
  if (!is_active) EnableButton(false);
}

void ButtonController::OnEnable() {
  Init();
}

void ButtonController::Init() {
  ButtonUp();
}

void ButtonController::EnableButton(bool enable) {
  is_active = enable;
  const platform::Color c = enable ? kWhite : kGrey;
  if (new_ui) {
    if (auto* image = button_image.Get()) image->color = c;
  } else if (auto* r = button_renderer.Get()) {
    r->color = c;
  }
}

void ButtonController::SetButtonState(bool enabled) {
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
  return index < sprites.size() ? &sprites[index] : nullptr;
}

void ButtonController::ButtonDown() {
  const size_t index = radio && !is_enabled ? 3 : 1;
  if (const auto* s = SpriteAt(index)) SetSprite(*s);
}

void ButtonController::ButtonUp() {
  if (const auto* s = SpriteAt(0)) SetSprite(*s);
}

bool ButtonController::Inside(Vec2 point) const {
  const auto* collider = gameObject()->GetComponent<platform::Collider2D>();
  return collider && collider->OverlapPoint(point);
}

bool ButtonController::OnTouchDown(Vec2) {
  // A greyed-out button lets the touch through to what lies below.
  if (!is_active) return false;
  focus = true;
  if (auto* input = InputManager::Instance()) input->SetFocus(this);
  ButtonDown();
  return true;
}

bool ButtonController::OnTouchMove(Vec2 point) {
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
  focus = false;
  if (auto* input = InputManager::Instance()) input->RemoveFocus(this);
  ButtonUp();
  if (Inside(point)) OnButtonPress();
  return true;
}

bool ButtonController::OnTouchExit(Vec2) {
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
  if (auto& events = platform::Events(); events.Listening<ButtonPressed>())
    events.Emit(ButtonPressed{*this});

  switch (type) {
    case Button::Play:
      PlayButton();
      break;
    case Button::Menu:
      MenuButton();
      break;
    case Button::Restart:
      RestartButton();
      break;
    case Button::Catalog:
      CatalogButton();
      break;
    case Button::BuyItem:
      BuyItemButton();
      break;
    default:
      break;  // click only: other components on the object do the rest
  }

  if (CatalogTutorial* tutorial = CatalogTutorial::Instance();
      tutorial && tutorial->IsActive() && tutorial->IsCurrentObject(gameObject()))
    tutorial->NextStep();
}

void ButtonController::PlayButton() {
  if (platform::SceneManager::GetActiveScene().name() == "StartMenu") {
    if (MenuController* menu = MenuController::Instance()) {
      menu->OpenDoor();
      return;
    }
  }
  SceneLoader::SwitchToScene(MapController::NeedShowCutscene() ? Scenes::Map : Scenes::PlayGround);
}

void ButtonController::MenuButton() {
  SceneLoader::SwitchToScene(Scenes::StartMenu);
}

void ButtonController::RestartButton() {
  SceneLoader::SwitchToScene(Scenes::PlayGround);
}

void ButtonController::CatalogButton() {
  SceneLoader::SwitchToScene(Scenes::Catalog);
}

void ButtonController::BuyItemButton() {
  CatalogContrloller* catalog = CatalogContrloller::Instance();
  const CatalogItem* item = catalog_item.Get();
  if (!catalog || !item) {
    framework::KRYDebugExtensions::Warning(
        framework::KRYDebug::Game,
        "Button '" + gameObject()->name() + "' buys nothing: no catalog or no item");
    return;
  }
  if (!catalog->CheckItemPrice(*item)) {
    catalog->ShowNotEnoughMoney();
    return;
  }
  catalog->BuyUpgrade(*item);
  catalog->SetBankMoney();
  CatalogTutorial::DisableTutorial();
}

}  // namespace game
