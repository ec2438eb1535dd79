#pragma once

namespace game {

// The parameters of one played day.
struct Level {
  float min_customer_spawn_time = 0;
  float max_customer_spawn_time = 0;
  float extra_cutomer_spawn_time = 0;
  int target_sum = 0;
};

}  // namespace game
