/*
 * Builds a warning plate on a canvas of its own and shows it only while the preference store
 * reports a failed save. Awake creates the objects once and keeps handles to the canvas root and
 * the label; Update then polls the store, refreshes the words and switches the root. The component
 * itself sits on the parent object, so hiding the root does not stop the polling.
 */
#include "game/map_menu/unsaved_progress_sign.h"

#include "framework/localization/localization_manager.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

namespace {
constexpr const char* kEnglish =
    "Progress can't be saved right now. Freeing some space on the device may help.";
}  // namespace

bool UnsavedProgressSign::ProgressUnsaved() {
  return platform::Engine::Current().prefs().save_failed();
}

void UnsavedProgressSign::Awake() {
  using platform::GameObject;
  using platform::Vec2;
  GameObject* root = GameObject::Create("UnsavedProgressSign", gameObject());
  auto* canvas = root->AddComponent<platform::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = root->AddComponent<platform::CanvasScaler>();
  scaler->uiScaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = platform::CanvasScaler::ScreenMatchMode::Expand;

  // In the top right corner, clear of the title, the flag and the buttons below.
  GameObject* plate = GameObject::Create("Plate", root);
  auto* box = platform::RectTransform::Of(plate);
  box->SetAnchorMin({1, 1});
  box->SetAnchorMax({1, 1});
  box->SetPivot({1, 1});
  box->SetAnchoredPosition({-48, -28});
  // With anchors and pivot in the top right corner, the plate covers 48 to 608 units from the
  // right edge and 28 to 132 down from the top.
  box->SetSizeDelta({560, 104});
  auto* image = plate->AddComponent<platform::Image>();
  image->sprite = platform::AssetRef<platform::Sprite>("art/language/caption");
  image->type = platform::Image::Type::Sliced;
  image->raycastTarget = false;

  GameObject* words = GameObject::Create("Text", plate);
  auto* text_box = platform::RectTransform::Of(words);
  text_box->SetAnchorMin({0, 0});
  text_box->SetAnchorMax({1, 1});
  // Relative to the stretched anchors: 560 - 56 leaves 504 for the width, 104 - 20 leaves 84 for
  // the height.
  text_box->SetSizeDelta({-56, -20});
  auto* label = words->AddComponent<platform::Text>();
  label->fontSize = 28;
  label->bestFit = true;
  label->minFontSize = 16;
  label->alignment = platform::TextAnchor::MiddleCenter;
  label->color = {0.36f, 0.2f, 0.14f, 1};
  label->raycastTarget = false;

  sign_ = root;
  label_ = label;
  root->SetActive(ProgressUnsaved());
}

void UnsavedProgressSign::Update() {
  platform::GameObject* root = sign_.Get();
  if (!root) return;
  const bool show = ProgressUnsaved();
  // Looked up on each shown frame, so a change of language reaches a sign already on screen.
  if (show && label_) label_->text = framework::LocalizationManager::GetString(text_key, kEnglish);
  if (root->activeSelf() != show) root->SetActive(show);
}

}  // namespace game
