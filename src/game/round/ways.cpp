/*
 * Publishes one live walkway graph through Instance and draws its overlay after each update while
 * requested.
 */
#include "game/round/ways.h"

#include "game/frame/scene_instance.h"

namespace game {

Ways* Ways::Instance() {
  return LiveInstance<Ways>();
}

void Ways::Awake() {
  RegisterInstanceUnlessLive(this);
}

void Ways::LateUpdate() {
  if (DebugOverlayRequested()) DrawDebug();
}

void Ways::OnDestroy() {
  UnregisterInstance(this);
}

}  // namespace game
