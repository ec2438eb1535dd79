#pragma once

#include <functional>
#include <string>

#include "framework/audio/playing_sound.h"
#include "framework/panels/button_click_handler.h"
#include "platform/core/handle.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace framework {

// A question a grown-up answers and a young child cannot by tapping about: multiplications of
// two numbers from 3 to 9, written in words in the current language ("seven times eight") and
// never spoken, the product typed on big number keys. Two right answers in a row open it; three
// wrong answers, the close button or the back key end it refused. One task alone would let a
// child who types the likeliest first digit and then any digit through about one gate in
// thirteen; two keep guessing under one in a hundred.
//
// Everything that leaves the game (a store page, a web link, a mail, a purchase) must go
// through Ask first and go on only when it answers true: today the in-app review's stand-in
// (the store page); later the policy and store links, the "update the application" button of
// the warning panel and any "more games" button.
class ParentalGate : public platform::Component {
  RC_COMPONENT(ParentalGate)
 public:
  static constexpr const char* kTemplate = "ParentalGate";
  static constexpr int kMaxWrongAnswers = 3;
  static constexpr int kTasksToPass = 2;
  static constexpr int kMinFactor = 3, kMaxFactor = 9;
  static constexpr const char* kVoice = "parental-gate";

  platform::Handle<platform::Text> title;
  platform::Handle<platform::Text> question;
  platform::Handle<platform::Text> answer;
  platform::Handle<platform::Button> close_button;

  // Shows the gate over everything; `answered` runs once, true only when the tasks were solved.
  // A second request while one is open, or a missing template, is answered false at once.
  static ParentalGate* Ask(std::function<void(bool passed)> answered);
  static ParentalGate* Current();

  // A number key (0 to 9); -1 erases the last digit.
  void Press(int digit);
  // The task as shown: "seven times eight = ?" in the current language.
  static std::string TaskText(int first, int second);
  // Closed by the player: refused.
  void Cancel();

  int first = 0;
  int second = 0;
  int wrong_answers = 0;
  int right_answers = 0;
  std::string entered;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnDestroy() override;

 private:
  void NewTask();
  void OnKey(platform::KeyCode key);
  void Refresh();
  void Finish(bool passed);

  std::function<void(bool)> answered_;
  PlayingSound voice_;
  int close_listener_ = 0;
};

// One key of the gate's number pad.
class ParentalGateKey : public ButtonClickHandler {
  RC_COMPONENT(ParentalGateKey)
 public:
  int digit = 0;  // -1: erase

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnButtonClick() override;
};

void RegisterParentalGateComponents();

}  // namespace framework
