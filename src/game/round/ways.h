#pragma once

#include "game/round/walkway_graph.h"
#include "platform/core/object.h"

namespace game {

// The waiter's walkway graph of the cafe scene.
class Ways : public platform::Component, public WalkwayGraph {
  RC_COMPONENT(Ways)
 public:
  // The first live one; a later one does not replace it.
  static Ways* Instance();

  void Fields(platform::FieldVisitor& f) override { GraphFields(f); }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace game
