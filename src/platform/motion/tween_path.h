#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class PathType { Linear, CatmullRom };
// Sidescroller2D measures the path in the x-y plane only (z still follows the points).
enum class PathMode { Full3D, Sidescroller2D };

// A path through waypoints, walked by arc length so that equal steps of progress cover equal
// distances along the curve.
class TweenPath {
 public:
  TweenPath() = default;
  // `resolution`: samples per curve segment for the length table (at least 1).
  TweenPath(std::vector<Vec3> waypoints, PathType type, PathMode mode, int resolution);

  // The point at `fraction` (0..1) of the path's length.
  Vec3 PointAt(float fraction) const;
  float length() const { return total_; }
  const std::vector<Vec3>& waypoints() const { return points_; }

 private:
  Vec3 Evaluate(int segment, float u) const;  // position on a segment at parameter u in [0, 1]
  float Distance(Vec3 a, Vec3 b) const;

  std::vector<Vec3> points_;
  PathType type_ = PathType::Linear;
  PathMode mode_ = PathMode::Full3D;
  int resolution_ = 1;
  std::vector<float> lengths_;  // cumulative length at each sample; samples_per_segment each
  float total_ = 0;
};

}  // namespace platform
