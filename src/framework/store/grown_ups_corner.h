#pragma once

#include <functional>
#include <string>

#include "framework/panels/button_click_handler.h"
#include "platform/core/handle.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace framework {

// The grown-ups' corner: a panel only a grown-up reaches (past the parental gate) with the
// privacy policy, rating the game, the maker's other games and the version. Each link asks
// the gate again before it leaves the game, so a child handed the phone with the corner open
// still cannot get out. A link without an https:// address is not shown.
//
// The right half of the panel (`assists`) is kept for settings that help a grown-up look after
// the child's play; their folders add their controls through AddAssist.
//
// The "i" button opens the About page over the panel: the credits the voices' and fonts'
// licences ask for. The back key closes the About page, then the corner.
class GrownUpsCorner : public platform::Component {
  RC_COMPONENT(GrownUpsCorner)
 public:
  static constexpr const char* kTemplate = "GrownUpsCorner";

  platform::Handle<platform::Text> version;
  platform::Handle<platform::Button> close_button;
  platform::Handle<platform::Button> policy_button;
  platform::Handle<platform::Button> rate_button;
  platform::Handle<platform::Button> more_games_button;
  platform::Handle<platform::RectTransform> assists;
  platform::Handle<platform::RectTransform> panel;  // the links and the assists
  platform::Handle<platform::Button> about_button;
  platform::Handle<platform::RectTransform> about;  // the About page, in the panel's place
  platform::Handle<platform::Button> about_close_button;
  platform::Handle<platform::Text> credits;

  // The gate first; the corner opens only when it is passed.
  static void AskAndOpen();
  // Opens it straight away (after the gate); null when it cannot be made. One at a time.
  static GrownUpsCorner* Open();
  static GrownUpsCorner* Current();

  // Runs for every corner that opens, with its assists area; returns an id for RemoveAssist.
  using AssistBuilder = std::function<void(GrownUpsCorner& corner, platform::RectTransform& area)>;
  static int AddAssist(AssistBuilder build);
  static void RemoveAssist(int id);

  void Close();
  // The entries' actions, as their buttons run them.
  void OpenPolicy();
  void RateUs();
  void OpenMoreGames();
  void ShowAbout(bool shown);
  bool about_shown() const;

  // The credits in the current language, one line each: the lead-in words from the text
  // tables, the names and licences as their makers wrote them.
  static std::string CreditsText();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnDestroy() override;

 private:
  void Connect(platform::Handle<platform::Button>& button, std::function<void()> action);
  void OnKey(platform::KeyCode key);
  std::vector<std::pair<platform::Handle<platform::Button>, int>> listeners_;
};

// The start menu's button that opens the corner (past the gate).
class OpenGrownUpsCorner : public ButtonClickHandler {
  RC_COMPONENT(OpenGrownUpsCorner)
 protected:
  void OnButtonClick() override;
};

void RegisterStoreComponents();

}  // namespace framework
