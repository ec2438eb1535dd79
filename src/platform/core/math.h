/*
 * Small float value types for vectors and colours, and the affine transform that moves 3D points.
 * The operators take their operands by value and return new results, so only += and direct member
 * writes change an existing value. A default Affine is the identity.
 */
#pragma once

#include <cmath>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  // There is no zero check: dividing by 0 yields infinities or NaN instead of stopping.
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  // Compares members exactly, with no tolerance, so results reached by different arithmetic may
  // differ; a NaN member makes a value unequal even to itself.
  friend bool operator==(Vec3 a, Vec3 b) = default;
  // Enough for comparing lengths, without the square root.
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

// An affine transform: a 3x3 linear part (column vectors) plus a translation.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // m[row][col]
  Vec3 t;

  static Affine FromTRS(Vec3 position, Vec3 euler_degrees, Vec3 scale);
  Vec3 Apply(Vec3 p) const;
  Vec3 ApplyLinear(Vec3 v) const;
  Affine Inverse() const;
  friend Affine operator*(const Affine& a, const Affine& b);
};

}  // namespace platform
