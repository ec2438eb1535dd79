/*
 * Turns a list of waypoints into a curve that can be walked at even speed. The constructor samples
 * the segments through Evaluate and stores the running distance in lengths_. PointAt looks up the
 * wanted distance in that table and passes the segment and parameter it finds back to Evaluate.
 */
#include "platform/motion/tween_path.h"

#include <algorithm>
#include <cmath>

namespace platform {

TweenPath::TweenPath(std::vector<Vec3> waypoints, PathType type, PathMode mode, int resolution)
    : points_(std::move(waypoints)),
      type_(type),
      mode_(mode),
      resolution_(type == PathType::Linear ? 1 : std::max(1, resolution)) {
  const int segments = static_cast<int>(points_.size()) - 1;
  // With fewer than two points the table stays empty and total_ zero, which PointAt checks before
  // it searches.
  if (segments < 1) return;
  lengths_.reserve(segments * resolution_ + 1);
  lengths_.push_back(0);
  Vec3 prev = points_[0];
  for (int s = 0; s < segments; ++s) {
    for (int i = 1; i <= resolution_; ++i) {
      const Vec3 p = Evaluate(s, static_cast<float>(i) / resolution_);
      total_ += Distance(prev, p);
      lengths_.push_back(total_);
      prev = p;
    }
  }
}

float TweenPath::Distance(Vec3 a, Vec3 b) const {
  Vec3 d = b - a;
  if (mode_ == PathMode::Sidescroller2D) d.z = 0;
  return d.Magnitude();
}

Vec3 TweenPath::Evaluate(int segment, float u) const {
  const Vec3 p1 = points_[segment];
  const Vec3 p2 = points_[segment + 1];
  if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
  // Uniform Catmull-Rom; the end points double as their own outer control points.
  const Vec3 p0 = segment > 0 ? points_[segment - 1] : p1;
  const Vec3 p3 = segment + 2 < static_cast<int>(points_.size()) ? points_[segment + 2] : p2;
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
         0.5f;
}

Vec3 TweenPath::PointAt(float fraction) const {
  if (points_.empty()) return {};
  // A path without length has no distance to divide by, so it jumps from the first point to the
  // last once fraction exceeds 0.
  if (lengths_.empty() || total_ <= 0) return fraction <= 0 ? points_.front() : points_.back();
  fraction = std::clamp(fraction, 0.f, 1.f);
  const float target = fraction * total_;
  // First sample at or beyond the target distance; the sample before it starts the interval.
  auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), target);
  if (it == lengths_.end()) return points_.back();
  const size_t sample = static_cast<size_t>(it - lengths_.begin());
  const float before = lengths_[sample - 1];
  const float span = *it - before;
  // Repeated waypoints give intervals of zero length; taking their end avoids dividing by zero.
  const float within = span > 0 ? (target - before) / span : 1.f;
  const size_t index = sample - 1;  // interval index over all segments
  // With resolution_ 10, index 23 and within 0.5 give segment 2 and u = (3 + 0.5) / 10 = 0.35.
  const int segment = static_cast<int>(index / resolution_);
  const float u = (static_cast<float>(index % resolution_) + within) / resolution_;
  return Evaluate(segment, u);
}

}  // namespace platform
