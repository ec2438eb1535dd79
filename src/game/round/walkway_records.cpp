/*
 * Lists the fields of waypoints and edges by name for a FieldVisitor; the names must match the
 * stored data.
 */
#include "game/round/walkway_records.h"

#include "platform/core/scene_file.h"

namespace game {

void Point::Fields(platform::FieldVisitor& f) {
  f.Field("point", point);
  f.Field("referenced_object", referenced_object);
  f.Field("object_scale", object_scale);
}

void Edge::Fields(platform::FieldVisitor& f) {
  f.Field("point_a", point_a);
  f.Field("point_b", point_b);
}

}  // namespace game
