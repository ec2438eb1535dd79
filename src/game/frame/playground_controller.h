#pragma once

#include <string>

#include "game/frame/base_controller.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

namespace game {

// The cafe screen's controller. The played day comes with the round; for now the screen shows
// the day, its target and the bank, and keeps the money safe when it is left.
class PlaygroundController : public BaseController {
  RC_COMPONENT(PlaygroundController)
 public:
  static PlaygroundController* Instance();

  platform::Handle<platform::Text> day_text;
  platform::Handle<platform::Text> target_text;
  platform::Handle<platform::Text> bank_text;
  std::string music;
  platform::Handle<platform::GameObject> cash_register;  // where the coin bursts fly to
  int failed_times_for_round = 0;

  // The tip a customer leaves beyond the price, from its patience and the chair and
  // decoration levels.
  static int CalculateTips(int money, float patients);

  void Init() override;
  void Process() override;
  void Release() override;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace game
