#pragma once

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/motion/tween.h"

namespace platform {
class Text;
}

namespace game {

class ButtonController;

// The results panel of the cafe: the verdict, the four sums, the voices and the buttons that
// lead on. What a button does comes from its kind; the panel only decides what is shown.
class FinalScreen : public platform::Component {
  RC_COMPONENT(FinalScreen)
 public:
  static FinalScreen* Instance();

  platform::Handle<platform::GameObject> winner_group;  // a fading group, hidden while the day runs
  platform::Handle<platform::Text> result_day_text;
  platform::Handle<platform::Text> needed_text_sum;
  platform::Handle<platform::Text> earned_text_sum;
  platform::Handle<platform::Text> bank_text_sum;
  platform::Handle<platform::Text> total_text_sum;
  platform::Handle<platform::GameObject> next_day_btn;
  platform::Handle<platform::GameObject> restart_btn;
  platform::Handle<platform::GameObject> menu_btn;
  platform::Handle<platform::GameObject> exit_btn;
  platform::Handle<platform::GameObject> rate_me_star;
  platform::Handle<ButtonController> catalog_btn;
  platform::Handle<platform::GameObject> catalog_btn_shine;
  // The buttons are world sprites, so they sit in a group of their own beside the panel.
  platform::Handle<platform::GameObject> buttons_group;
  platform::Handle<platform::GameObject> win_badge;
  platform::Handle<platform::GameObject> lose_badge;
  // The day's own buttons, put away while the panel offers the way on.
  std::vector<platform::Handle<platform::GameObject>> day_buttons;
  std::vector<std::string> successSound = {"uv-hp-2", "uv-hp-5", "uv-hp-4", "uv-hp-22", "uv-hp-29"};
  std::vector<std::string> failDaySounds = {"uv-hp-45", "hp-18", "uv-hp-50", "uv-hp-47"};
  platform::RoutineHandle failDaySound;

  // Fills the panel for the day just ended (the bank and total already hold its earnings).
  void SetupFinalScreen(bool won);
  // Shows the panel and fades it in over half a second.
  void ShowFinishScreen();
  // The catalog button after day index `day` (0-based): grey on days 1 and 2, glowing after
  // day 3, plainly enabled from day 4.
  void SetupCatalogButton(int day);
  static void SetTextSum(platform::Text* text, int sum);

  bool IsFailDaySoundPlaying() const { return failDaySound.IsRunning(); }

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine FailDaySound();
  platform::Tween fade_;
};

}  // namespace game
