/*
 * Reads the stored calm-motion switch; a key never stored counts as off.
 */
#include "game/motion/calm_motion.h"

#include "platform/core/prefs.h"

namespace game {

bool CalmMotionOn() {
  return platform::PlayerPrefs::GetInt(kCalmMotionPref, 0) != 0;
}

}  // namespace game
