#pragma once

namespace game {

// What a leaving customer puts on the table beyond the price: half the price scaled by its
// patience plus a fifth, a tenth of the price per chair level and 2 per decoration level,
// rounded half up. Single precision, in this order, so every build pays the same.
int CalculateTips(int money, float patients, int chair_level, int decoration_level);

}  // namespace game
