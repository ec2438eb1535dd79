#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "game/frame/scenes.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}
namespace game {
class Customer;
class Dish;
class PlaygroundController;
class Table;
}  // namespace game

namespace app {

struct AutoplayOptions {
  // 0: a small child, slow and often wrong; 1: as well as the bot can play.
  float skill = 0.7f;
  // Spend the bank in the catalog between days: the cheapest affordable upgrade, again and
  // again, then back to the cafe.
  bool shop = false;
};

// A player made of taps. It looks at the screen's objects to choose what a child would tap,
// and taps it through the touch queue at its place on the screen, with a reaction time and
// occasional slips that grow as the skill falls. It never acts on the game's objects itself,
// so whatever it achieves a child could achieve the same way.
class Autoplay : public platform::Component {
  RC_COMPONENT(Autoplay)
 public:
  // Starts (or retunes) the bot of the running engine; it lives across scene loads.
  static void Start(const AutoplayOptions& options);
  static void Stop();

 protected:
  void Update() override;

 private:
  struct Choice {
    platform::GameObject* target = nullptr;
    float score = 0;
  };

  void Configure(const AutoplayOptions& options);
  double Now() const;
  float Random01();
  // A pause after each tap: slower and more uneven for a lower skill.
  double ReactionTime();

  // What to tap next on the screen in front of it, or null for nothing yet.
  platform::GameObject* ChooseInMenu();
  platform::GameObject* ChooseOnMap();
  platform::GameObject* ChooseInCafe();
  platform::GameObject* ChooseOnResults();
  platform::GameObject* ChooseInCatalog();
  // The waiter's jobs in sight, scored, into `choices_`; none while he rolls.
  void AddWaiterJobs(game::PlaygroundController& pc, bool crowded);

  // Presses at `target`'s place (or, on a slip, near it); the release follows a frame later.
  void Press(platform::GameObject* target, bool may_slip);

  AutoplayOptions options_;
  std::mt19937 random_;
  double next_think_ = 0;
  bool release_pending_ = false;
  platform::Vec2 pressed_at_{};
  // One visit of the catalog per day's results.
  bool shopped_ = false;
  game::Scenes last_scene_ = game::Scenes::None;
  std::vector<Choice> choices_;
  std::vector<game::Table*> free_tables_;
  std::vector<game::Dish*> held_;
  std::vector<game::Customer*> visible_;
  std::vector<const game::Customer*> ordering_;
  std::vector<const game::Customer*> hungry_;
};

}  // namespace app
