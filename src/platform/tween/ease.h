#pragma once
// Named easing curves (Penner's set). The curves themselves come from tweeny.

#include <cstdint>
#include <optional>
#include <string_view>

namespace gt {

enum class Ease : std::uint8_t {
  kLinear,
  kInSine,
  kOutSine,
  kInOutSine,
  kInQuad,
  kOutQuad,
  kInOutQuad,
  kInCubic,
  kOutCubic,
  kInOutCubic,
  kInQuart,
  kOutQuart,
  kInOutQuart,
  kInQuint,
  kOutQuint,
  kInOutQuint,
  kInExpo,
  kOutExpo,
  kInOutExpo,
  kInCirc,
  kOutCirc,
  kInOutCirc,
  kInElastic,
  kOutElastic,
  kInOutElastic,
  kInBack,
  kOutBack,
  kInOutBack,
  kInBounce,
  kOutBounce,
  kInOutBounce,
};

/// The ease of every tween that does not set one.
inline constexpr Ease kDefaultEase = Ease::kOutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::kInOutBounce) + 1;

/// Eased progress for linear progress `t` in [0, 1]: exactly 0 at t <= 0 and exactly 1 at
/// t >= 1, so every tween starts and lands on its values. Back and elastic curves overshoot
/// in between.
float ease_value(Ease ease, float t);

/// Penner's name of a curve without the "ease" prefix: "Linear", "OutQuad", "InOutBounce".
std::string_view ease_name(Ease ease);
/// The curve of a name as ease_name() spells it (case-insensitive); nothing for an unknown name.
std::optional<Ease> ease_from_name(std::string_view name);

}  // namespace gt
