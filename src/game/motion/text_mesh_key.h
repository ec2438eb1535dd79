#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace game {

// Shows the localized text of `text_key` in the world text mesh beside it when the object
// starts; a missing key keeps the text the mesh was authored with.
class TextMeshKey : public platform::Component {
  RC_COMPONENT(TextMeshKey)
 public:
  std::string text_key;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Start() override;
};

}  // namespace game
