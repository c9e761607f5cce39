/*
 * Clamps the fill amount to 0..1, with NaN, which clamping does not remove, taken as 0.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace gt {

void Image::set_fill_amount(float amount) {
  SceneRevision::set(fill_, std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f));
}

}  // namespace gt
