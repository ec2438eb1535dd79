/*
 * Sums the parts of a tip and truncates: price 20, patience 0.5, levels 2 and 1 give 13.
 */
#include "game/round/tips.h"

namespace game {

int CalculateTips(int money, float patients, int chair_level, int decoration_level) {
  const float a = static_cast<float>(money * chair_level) * 0.1f;
  const float b = (patients + 0.2f) * static_cast<float>(money);
  const float s = a + b * 0.5f + static_cast<float>(2 * decoration_level) + 0.5f;
  return static_cast<int>(s);
}

}  // namespace game
