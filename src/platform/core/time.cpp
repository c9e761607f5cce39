/*
 * Advances two clocks by each frame's length, one real and one scaled; a negative length counts as
 * zero.
 */
#include "platform/core/time.h"

namespace gt {

void Time::begin_frame(float unscaled_seconds) {
  if (unscaled_seconds < 0.f) unscaled_seconds = 0.f;
  unscaled_delta_ = unscaled_seconds;
  delta_ = unscaled_seconds * scale_;
  unscaled_time_ += unscaled_seconds;
  time_ += delta_;
  ++frames_;
}

void Time::reset() {
  delta_ = unscaled_delta_ = 0.f;
  time_ = unscaled_time_ = 0.0;
  scale_ = 1.f;
  frames_ = 0;
}

}  // namespace gt
