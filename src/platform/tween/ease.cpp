/*
 * Evaluates easing curves and maps them to and from their names through one table, kCurves, in
 * which a curve's position is its Ease value. ease_value() turns linear progress into eased
 * progress by calling the table's function pointer, while ease_name() and ease_from_name() read
 * the same table in opposite directions. The table is constant, so the functions share no changing
 * state and need no order of calls.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cctype>

#include "platform/tween/tweeny_include.h"

namespace gt {
namespace {

using Curve = float (*)(float);
using tweeny::easing;

// tweeny's curves are run on the unit range only: some of them (bounce in, in-out bounce)
// scale by the end value instead of the distance, which is only right for a start of 0.
template <const auto& kCurve>
float unit(float t) {
  return kCurve.run(t, 0.f, 1.f);
}

struct Entry {
  std::string_view name;
  Curve curve;
};

// The rows must stand in the order of the Ease enumerators, because the enum value is the index:
// kOutQuad is 5, so row 5 must be OutQuad. A missing row would leave a null curve at the end.
constexpr std::array<Entry, kEaseCount> kCurves{{
    {"Linear", unit<easing::linear>},
    {"InSine", unit<easing::sinusoidalIn>},
    {"OutSine", unit<easing::sinusoidalOut>},
    {"InOutSine", unit<easing::sinusoidalInOut>},
    {"InQuad", unit<easing::quadraticIn>},
    {"OutQuad", unit<easing::quadraticOut>},
    {"InOutQuad", unit<easing::quadraticInOut>},
    {"InCubic", unit<easing::cubicIn>},
    {"OutCubic", unit<easing::cubicOut>},
    {"InOutCubic", unit<easing::cubicInOut>},
    {"InQuart", unit<easing::quarticIn>},
    {"OutQuart", unit<easing::quarticOut>},
    {"InOutQuart", unit<easing::quarticInOut>},
    {"InQuint", unit<easing::quinticIn>},
    {"OutQuint", unit<easing::quinticOut>},
    {"InOutQuint", unit<easing::quinticInOut>},
    {"InExpo", unit<easing::exponentialIn>},
    {"OutExpo", unit<easing::exponentialOut>},
    {"InOutExpo", unit<easing::exponentialInOut>},
    {"InCirc", unit<easing::circularIn>},
    {"OutCirc", unit<easing::circularOut>},
    {"InOutCirc", unit<easing::circularInOut>},
    {"InElastic", unit<easing::elasticIn>},
    {"OutElastic", unit<easing::elasticOut>},
    {"InOutElastic", unit<easing::elasticInOut>},
    {"InBack", unit<easing::backIn>},
    {"OutBack", unit<easing::backOut>},
    {"InOutBack", unit<easing::backInOut>},
    {"InBounce", unit<easing::bounceIn>},
    {"OutBounce", unit<easing::bounceOut>},
    {"InOutBounce", unit<easing::bounceInOut>},
}};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// NaN fails the first test below and comes out as 0.
float ease_value(Ease ease, float t) {
  // The exponential curves miss their ends by about 1e-3, so the ends are pinned here.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  auto index = static_cast<std::size_t>(ease);
  // A value cast from outside the enum would index past the table, so it falls back to the default
  // curve.
  if (index >= kCurves.size()) index = static_cast<std::size_t>(kDefaultEase);
  return kCurves[index].curve(t);
}

std::string_view ease_name(Ease ease) {
  auto index = static_cast<std::size_t>(ease);
  return index < kCurves.size() ? kCurves[index].name : std::string_view{};
}

// The index of the matching row is itself the enum value.
std::optional<Ease> ease_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kCurves.size(); ++i)
    if (same_name(kCurves[i].name, name)) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace gt
