/*
 * Hands one title to the field visitor and logs it when the component starts, even if empty.
 */
#include "game/frame/placeholder_screen.h"

#include "platform/core/log.h"
#include "platform/core/scene_file.h"

namespace game {

void PlaceholderScreen::Fields(platform::FieldVisitor& f) {
  f.Field("title", title);
}

void PlaceholderScreen::Start() {
  platform::Log::Info("Screen ready: " + title);
}

}  // namespace game
