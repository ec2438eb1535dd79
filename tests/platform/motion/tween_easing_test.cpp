/*
 * Compares the easing function with a table of expected values, one row for each curve at five
 * evenly spaced times. The rows spell out the formulas instead of calling the code under test,
 * with Bounce and the two Back constants as helpers. A second test adds a few values written as
 * plain decimals and checks times outside 0..1. Both loops run over kCases, so a curve without a
 * row there is covered by neither.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/motion/easing.h"

namespace platform {
namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  // Position i belongs to ts[i] in the test below; the two lists must keep the same order.
  float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// Values worked out by hand from each curve's formula.
const float kPi = std::numbers::pi_v<float>;
// Weight of the term that pulls the Back curves out of 0..1: InBack is (kS + 1) * t^3 - kS * t^2,
// which is negative for small t.
const float kS = 1.70158f;
// InOutBack uses this larger weight, about 2.595, so its row can't be derived by halving InBack's
// values.
const float kS2 = kS * 1.525f;

// Four arcs that meet at height 1. The factor 7.5625 is 2.75 squared, so the first arc reaches
// exactly 1 at t = 1/2.75; the others dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second arc
// applies: 7.5625 * 0.04545^2 + 0.75 = 0.765625.
float Bounce(float t) {  // the out-bounce parabolas
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) return 7.5625f * (t - 1.5f / 2.75f) * (t - 1.5f / 2.75f) + 0.75f;
  if (t < 2.5f / 2.75f) return 7.5625f * (t - 2.25f / 2.75f) * (t - 2.25f / 2.75f) + 0.9375f;
  return 7.5625f * (t - 2.625f / 2.75f) * (t - 2.625f / 2.75f) + 0.984375f;
}

const EaseCase kCases[] = {
    {Ease::Linear, "Linear", {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::InSine,
     "InSine",
     {0, 1 - std::cos(kPi / 8), 1 - std::cos(kPi / 4), 1 - std::cos(3 * kPi / 8), 1}},
    {Ease::OutSine, "OutSine", {0, std::sin(kPi / 8), std::sin(kPi / 4), std::sin(3 * kPi / 8), 1}},
    {Ease::InOutSine,
     "InOutSine",
     {0, (1 - std::cos(kPi / 4)) / 2, 0.5f, (1 - std::cos(3 * kPi / 4)) / 2, 1}},
    {Ease::InQuad, "InQuad", {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Ease::OutQuad, "OutQuad", {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::InOutQuad, "InOutQuad", {0, 0.125f, 0.5f, 0.875f, 1}},
    {Ease::InCubic, "InCubic", {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {Ease::OutCubic, "OutCubic", {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Ease::InOutCubic, "InOutCubic", {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {Ease::InQuart, "InQuart", {0, 0.00390625f, 0.0625f, 0.31640625f, 1}},
    {Ease::OutQuart, "OutQuart", {0, 0.68359375f, 0.9375f, 0.99609375f, 1}},
    {Ease::InOutQuart, "InOutQuart", {0, 0.03125f, 0.5f, 0.96875f, 1}},
    {Ease::InQuint, "InQuint", {0, 0.0009765625f, 0.03125f, 0.2373046875f, 1}},
    {Ease::OutQuint, "OutQuint", {0, 0.7626953125f, 0.96875f, 0.9990234375f, 1}},
    {Ease::InOutQuint, "InOutQuint", {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Ease::InExpo,
     "InExpo",
     {0, std::pow(2.f, -7.5f), std::pow(2.f, -5.f), std::pow(2.f, -2.5f), 1}},
    {Ease::OutExpo,
     "OutExpo",
     {0, 1 - std::pow(2.f, -2.5f), 1 - std::pow(2.f, -5.f), 1 - std::pow(2.f, -7.5f), 1}},
    {Ease::InOutExpo,
     "InOutExpo",
     {0, std::pow(2.f, -5.f) / 2, 0.5f, 1 - std::pow(2.f, -5.f) / 2, 1}},
    {Ease::InCirc,
     "InCirc",
     {0, 1 - std::sqrt(1 - 0.0625f), 1 - std::sqrt(0.75f), 1 - std::sqrt(1 - 0.5625f), 1}},
    {Ease::OutCirc,
     "OutCirc",
     {0, std::sqrt(1 - 0.5625f), std::sqrt(0.75f), std::sqrt(1 - 0.0625f), 1}},
    {Ease::InOutCirc,
     "InOutCirc",
     {0, (1 - std::sqrt(0.75f)) / 2, 0.5f, (1 + std::sqrt(0.75f)) / 2, 1}},
    {Ease::InBack,
     "InBack",
     {0, 0.015625f * (kS + 1) - 0.0625f * kS, 0.125f * (kS + 1) - 0.25f * kS,
      0.421875f * (kS + 1) - 0.5625f * kS, 1}},
    {Ease::OutBack,
     "OutBack",
     {0, 1 - 0.421875f * (kS + 1) + 0.5625f * kS, 1 - 0.125f * (kS + 1) + 0.25f * kS,
      1 - 0.015625f * (kS + 1) + 0.0625f * kS, 1}},
    {Ease::InOutBack,
     "InOutBack",
     {0, 0.25f * ((kS2 + 1) * 0.5f - kS2) / 2, 0.5f, (0.25f * ((kS2 + 1) * -0.5f + kS2) + 2) / 2,
      1}},
    {Ease::InElastic,
     "InElastic",
     {0, -std::pow(2.f, -7.5f) * std::sin((2.5f - 10.75f) * 2 * kPi / 3),
      -std::pow(2.f, -5.f) * std::sin((5 - 10.75f) * 2 * kPi / 3),
      -std::pow(2.f, -2.5f) * std::sin((7.5f - 10.75f) * 2 * kPi / 3), 1}},
    {Ease::OutElastic,
     "OutElastic",
     {0, std::pow(2.f, -2.5f) * std::sin((2.5f - 0.75f) * 2 * kPi / 3) + 1,
      std::pow(2.f, -5.f) * std::sin((5 - 0.75f) * 2 * kPi / 3) + 1,
      std::pow(2.f, -7.5f) * std::sin((7.5f - 0.75f) * 2 * kPi / 3) + 1, 1}},
    {Ease::InOutElastic,
     "InOutElastic",
     {0, -std::pow(2.f, -5.f) * std::sin((5 - 11.125f) * 2 * kPi / 4.5f) / 2, 0.5f,
      std::pow(2.f, -5.f) * std::sin((15 - 11.125f) * 2 * kPi / 4.5f) / 2 + 1, 1}},
    {Ease::InBounce, "InBounce", {0, 1 - Bounce(0.75f), 1 - Bounce(0.5f), 1 - Bounce(0.25f), 1}},
    {Ease::OutBounce, "OutBounce", {0, Bounce(0.25f), Bounce(0.5f), Bounce(0.75f), 1}},
    {Ease::InOutBounce,
     "InOutBounce",
     {0, (1 - Bounce(0.5f)) / 2, 0.5f, (1 + Bounce(0.5f)) / 2, 1}},
};

TEST(EaseTest, EveryCurveMatchesItsFormulaAtChosenPoints) {
  const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const EaseCase& c : kCases)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(EaseValue(c.ease, ts[i]), c.at[i], 1e-5f) << c.name << " at t=" << ts[i];
}

TEST(EaseTest, KnownLandmarksAndClamping) {
  // Independent checks of the trickier curves: Back's dip, Bounce's first landing.
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f), -0.0876975f, 1e-5f);
  // The point where the first arc hands over to the second; both give 1 there, so rounding of t to
  // either side does no harm.
  EXPECT_NEAR(EaseValue(Ease::OutBounce, 1 / 2.75f), 1.f, 1e-5f);
  EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.25f), 0.1464466f, 1e-5f);
  for (const EaseCase& c : kCases) {
    // Compared exactly: times outside the range are pinned to the end values, also for Back and
    // Elastic, whose formulas would run well past them.
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.f) << c.name;
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.f) << c.name;
  }
}

}  // namespace
}  // namespace platform
