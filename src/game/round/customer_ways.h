#pragma once

#include <vector>

#include "game/round/walkway_graph.h"
#include "platform/core/object.h"

namespace game {

// The customers' walkway graph: waypoint 0 starts every route to a chair, the last waypoint ends
// every route out, and the points of a chair object are where a guest leaves the graph to sit.
class CustomerWays : public platform::Component, public WalkwayGraph {
  RC_COMPONENT(CustomerWays)
 public:
  CustomerWays() { whole_chain_active_ = true; }
  // The first live one; a later one does not replace it.
  static CustomerWays* Instance();

  void Fields(platform::FieldVisitor& f) override { GraphFields(f); }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
};

// The routes a guest actually walks, built from graph routes of `ways`. Both pick, among the
// chair's points, the one whose route measured from `from` is strictly shortest (the first on
// ties). When no chair point can be reached they log a warning and go straight to the end.
//
// From where the guest stands to the seat 0.27 below `target_pos`, turning off 0.2 left of it.
std::vector<platform::Vec3> BuildPathToChair(WalkwayGraph& ways, platform::Vec3 from,
                                             const platform::GameObject* chair,
                                             platform::Vec3 target_pos);
// From the seat up or down to the chair's waypoint, along the graph to the exit, on to
// `target_pos`.
std::vector<platform::Vec3> BuildPathAway(WalkwayGraph& ways, platform::Vec3 from,
                                          const platform::GameObject* chair,
                                          platform::Vec3 target_pos);

}  // namespace game
