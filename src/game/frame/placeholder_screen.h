#pragma once

#include <string>

#include "platform/core/object.h"

namespace game {

// Stands in for a screen that is not built yet: says in the log which screen is showing.
class PlaceholderScreen : public platform::Component {
  RC_COMPONENT(PlaceholderScreen)
 public:
  std::string title;
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Start() override;
};

}  // namespace game
