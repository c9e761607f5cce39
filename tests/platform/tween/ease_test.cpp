/*
 * Pins down the easing functions by comparing sampled values with a hand-written table, checking
 * both ends of the curves exactly, and turning enum values into names and back. The loops cast 0
 * to kEaseCount - 1 to Ease, so they rely on the enumerators running from zero without gaps. The
 * table is separate: a curve added to the enum is picked up by the loops, but its shape goes
 * unchecked until it gets a row.
 */
#include <gtest/gtest.h>

#include "platform/tween/ease.h"

namespace gt {
namespace {

struct Sample {
  Ease ease;
  float t;
  float expected;  // from the textbook curve of that name
};

// One characteristic value per curve: a curve mapped to the wrong tweeny function fails here.
const Sample kSamples[] = {
    {Ease::kLinear, 0.5f, 0.5f},
    {Ease::kInSine, 0.5f, 0.2928932f},
    {Ease::kOutSine, 0.5f, 0.7071068f},
    {Ease::kInOutSine, 0.25f, 0.1464466f},
    {Ease::kInQuad, 0.5f, 0.25f},
    {Ease::kOutQuad, 0.5f, 0.75f},
    {Ease::kInOutQuad, 0.25f, 0.125f},
    {Ease::kInOutQuad, 0.75f, 0.875f},
    {Ease::kInCubic, 0.5f, 0.125f},
    {Ease::kOutCubic, 0.5f, 0.875f},
    {Ease::kInOutCubic, 0.25f, 0.0625f},
    {Ease::kInQuart, 0.5f, 0.0625f},
    {Ease::kOutQuart, 0.5f, 0.9375f},
    {Ease::kInOutQuart, 0.25f, 0.03125f},
    {Ease::kInQuint, 0.5f, 0.03125f},
    {Ease::kOutQuint, 0.5f, 0.96875f},
    {Ease::kInOutQuint, 0.25f, 0.015625f},
    {Ease::kInExpo, 0.5f, 0.03125f},
    {Ease::kOutExpo, 0.5f, 0.96875f},
    {Ease::kInOutExpo, 0.25f, 0.015625f},
    {Ease::kInCirc, 0.5f, 0.1339746f},
    {Ease::kOutCirc, 0.5f, 0.8660254f},
    {Ease::kInOutCirc, 0.25f, 0.0669873f},
    {Ease::kInElastic, 0.5f, -0.015625f},
    {Ease::kOutElastic, 0.5f, 1.015625f},
    {Ease::kInOutElastic, 0.25f, 0.0119694f},
    {Ease::kInBack, 0.5f, -0.0876975f},
    {Ease::kOutBack, 0.5f, 1.0876975f},
    {Ease::kInOutBack, 0.25f, -0.0996818f},
    {Ease::kInBounce, 0.5f, 0.234375f},
    {Ease::kOutBounce, 0.5f, 0.765625f},
    {Ease::kInOutBounce, 0.25f, 0.1171875f},
    {Ease::kInOutBounce, 0.75f, 0.8828125f},
};

// InOut curves are sampled off centre because at 0.5 they pass through 0.5 whatever their power.
// At 0.25 InOutQuad gives 2 * 0.25^2 = 0.125 and InOutCubic gives 4 * 0.25^3 = 0.0625.
TEST(Ease, EachCurveHasItsTextbookShape) {
  for (const Sample& s : kSamples)
    EXPECT_NEAR(ease_value(s.ease, s.t), s.expected, 2e-5f)
        << ease_name(s.ease) << " at " << s.t;
}

TEST(Ease, EveryCurveStartsAndEndsExactly) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // Exact equality is deliberate: the plain exponential 2^(10(t - 1)) is about 0.001 at t = 0,
    // so a curve that skipped the special case for its ends would fail here.
    EXPECT_EQ(ease_value(ease, 0.f), 0.f) << ease_name(ease);
    EXPECT_EQ(ease_value(ease, 1.f), 1.f) << ease_name(ease);
    EXPECT_EQ(ease_value(ease, -0.5f), 0.f) << ease_name(ease) << " clamps below";
    EXPECT_EQ(ease_value(ease, 3.f), 1.f) << ease_name(ease) << " clamps above";
  }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    ASSERT_FALSE(ease_name(ease).empty());
    EXPECT_EQ(ease_from_name(ease_name(ease)), ease);
  }
  // Lookup ignores case, while ease_name returns the capitalised form.
  EXPECT_EQ(ease_from_name("inoutbounce"), Ease::kInOutBounce);
  EXPECT_EQ(ease_name(kDefaultEase), "OutQuad");
  // An unknown name gives an empty optional, so the caller can tell it from a real curve and
  // choose its own fallback.
  EXPECT_FALSE(ease_from_name("OutWobble").has_value());
  EXPECT_FALSE(ease_from_name("").has_value());
}

}  // namespace
}  // namespace gt
