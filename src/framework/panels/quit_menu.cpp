/*
 * Opens a quit question on Escape while enabled, and hides it on the next press if the stored
 * panel is not yet disposed.
 */
#include "framework/panels/quit_menu.h"

#include "framework/panels/key_listener.h"
#include "framework/panels/panel_texts.h"
#include "platform/core/application.h"
#include "platform/core/scene_file.h"

namespace framework {

namespace {
using KeyHandler = void (QuitMenu::*)(platform::KeyCode);
// The cast picks the overload that takes a key; adding and unsubscribing must use matching
// delegates.
KeyListener::Listener KeyDelegate(QuitMenu* menu) {
  return KeyListener::Listener::Bind(menu, static_cast<KeyHandler>(&QuitMenu::ShowQuitDialogue));
}
}  // namespace

void QuitMenu::Fields(platform::FieldVisitor& f) {
  f.Field("localizationKey", localizationKey);
  f.Field("defaultMessage", defaultMessage);
}

void QuitMenu::OnEnable() {
  KeyListener::AddKey(platform::KeyCode::Escape, KeyDelegate(this));
}

void QuitMenu::OnDisable() {
  KeyListener::UnsubscribeOnKeyPressed(KeyDelegate(this));
}

void QuitMenu::ShowQuitDialogue(platform::KeyCode key) {
  if (key == platform::KeyCode::Escape) ShowQuitDialogue();
}

void QuitMenu::ShowQuitDialogue() {
  // A hidden panel destroys itself, so the next back key opens a new question.
  if (panel && !panel->disposed) {
    HideDialogue();
    return;
  }
  WarningPanel* p =
      WarningPanel::Show(PanelLocalizedText(localizationKey, defaultMessage), false, true);
  // Without a panel nothing is stored, so the next press tries again.
  if (!p) return;
  // Accepting quits without closing the panel first; cancel and fade need nothing beyond closing,
  // hence the null callbacks.
  p->OnAccept([] { platform::Application::Quit(); }, false)
      ->OnCancel(nullptr, true)
      ->OnFadeClick(nullptr, true)
      ->CloseWithScene(gameObject()->scene());
  panel = p;
}

void QuitMenu::HideDialogue() {
  if (panel) panel->HideMessage();
  panel.Reset();
}

}  // namespace framework
