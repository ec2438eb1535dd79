/*
 * Builds, applies, combines and inverts affine transforms stored as a 3x3 linear part plus a
 * translation. Points are column vectors, so in a product the right-hand transform acts first.
 * Apply adds the translation on top of ApplyLinear, and both the product and the inverse reuse
 * these two to work out their own translation.
 */
#include "platform/core/math.h"

#include <numbers>

namespace platform {

Affine Affine::FromTRS(Vec3 position, Vec3 e, Vec3 s) {
  // Rotation order z, then x, then y (applied to the point in that order), as scene editors use.
  const float d = std::numbers::pi_v<float> / 180.f;
  const float cx = std::cos(e.x * d), sx = std::sin(e.x * d);
  const float cy = std::cos(e.y * d), sy = std::sin(e.y * d);
  const float cz = std::cos(e.z * d), sz = std::sin(e.z * d);
  // R = Ry * Rx * Rz
  const float r[3][3] = {
      {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
      {cx * sz, cx * cz, -sx},
      {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
  };
  Affine a;
  const float sc[3] = {s.x, s.y, s.z};
  // Scaling column by column applies the scale before the rotation, along the object's own axes;
  // scaling rows would stretch the already rotated result instead.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      a.m[row][col] = r[row][col] * sc[col];
  a.t = position;
  return a;
}

Vec3 Affine::ApplyLinear(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 Affine::Apply(Vec3 p) const {
  return ApplyLinear(p) + t;
}

Affine operator*(const Affine& a, const Affine& b) {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = 0;
      for (int k = 0; k < 3; ++k)
        r.m[i][j] += a.m[i][k] * b.m[k][j];
    }
  // The translation of b passes through the whole of a. If a scales by 2 and moves x by 1, and b
  // moves x by 3, the product moves x by 2 * 3 + 1 = 7.
  r.t = a.Apply(b.t);
  return r;
}

Affine Affine::Inverse() const {
  const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                    m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                    m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Affine r;
  if (std::fabs(det) < 1e-20f) {  // a zero scale: no inverse, keep the identity
    r.t = t * -1.f;
    return r;
  }
  // The inverse is the transposed cofactor matrix divided by the determinant, which is why the
  // indices below look swapped.
  const float id = 1.f / det;
  r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * id;
  r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * id;
  r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * id;
  r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * id;
  r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * id;
  r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * id;
  r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * id;
  r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * id;
  r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * id;
  // Needs the finished linear part of r, because undoing q = M * p + t gives p = M^-1 * q - M^-1 *
  // t. Scale 2 with translation 6 inverts to scale 0.5 with translation -3.
  r.t = r.ApplyLinear(t) * -1.f;
  return r;
}

}  // namespace platform
