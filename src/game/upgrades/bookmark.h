#pragma once

#include <string>

#include "game/frame/input_base.h"
#include "platform/core/scene_file.h"

namespace game {

// One tab of the catalog: a touch turns the book to its page.
class Bookmark : public InputBase {
  RC_COMPONENT(Bookmark)
 public:
  int bookmark_index = 0;  // the page it opens
  std::string page_sound;

  bool OnTouchDown(platform::Vec2 point) override;
  void Fields(platform::FieldVisitor& f) override;
};

}  // namespace game
