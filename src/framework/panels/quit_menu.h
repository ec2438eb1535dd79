#pragma once

#include <string>

#include "framework/panels/warning_panel.h"
#include "platform/core/input.h"
#include "platform/core/object.h"

namespace framework {

// Turns the back key into a quit question; a second back key takes the question away.
class QuitMenu : public platform::Component {
  RC_COMPONENT(QuitMenu)
 public:
  std::string localizationKey = "quit_dialogue";
  std::string defaultMessage = "Do you want to quit ?";
  platform::Handle<WarningPanel> panel;

  void Fields(platform::FieldVisitor& f) override;
  void ShowQuitDialogue(platform::KeyCode key);
  void ShowQuitDialogue();
  void HideDialogue();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace framework
