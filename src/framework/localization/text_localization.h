#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace framework {

// Fills the world text on its object with the text of `localization_key` each time it is
// enabled; a later language switch shows only after it is enabled again.
class TextMeshLocalization : public platform::Component {
  RC_COMPONENT(TextMeshLocalization)
 public:
  std::string localization_key;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
};

// The same for the UI label on its object.
class UITextLocalization : public platform::Component {
  RC_COMPONENT(UITextLocalization)
 public:
  std::string localization_key;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
};

}  // namespace framework
