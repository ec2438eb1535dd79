/*
 * Turns a touch on a catalog tab into a page change, and moves a running tour on when the touched
 * tab is its current target.
 */
#include "game/upgrades/bookmark.h"

#include "game/audio/audio_controller.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_tutorial.h"

namespace game {

void Bookmark::Fields(platform::FieldVisitor& f) {
  f.Field("bookmark_index", bookmark_index);
  f.Field("page_sound", page_sound);
}

bool Bookmark::OnTouchDown(platform::Vec2) {
  CatalogTutorial* tutorial = CatalogTutorial::Instance();
  const bool touring = tutorial && tutorial->IsActive();
  // During the tour only the tab it points at may turn the page.
  if (touring && !tutorial->IsCurrentObject(gameObject())) return false;
  // Touching the open page's tab skips the turn and its sound, but the touch still counts, and
  // still advances the tour.
  if (CatalogContrloller* catalog = CatalogContrloller::Instance();
      catalog && catalog->GetEnabledPage() != bookmark_index) {
    catalog->EnablePage(bookmark_index);
    if (!page_sound.empty()) AudioController::PlaySound(page_sound, StreamGroup::FX, 1.f);
  }
  if (touring) tutorial->NextStep();
  return true;
}

}  // namespace game
