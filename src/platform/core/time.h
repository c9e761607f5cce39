#pragma once
// Frame time. Main thread only.

#include <cstdint>

namespace gt {

class Time {
 public:
  /// Seconds of scaled time the current frame advanced (unscaled x time scale).
  static float delta_time() { return delta_; }
  /// Seconds of real time the current frame advanced.
  static float unscaled_delta_time() { return unscaled_delta_; }
  /// Scaled seconds since start.
  static double time() { return time_; }
  /// Real seconds since start.
  static double unscaled_time() { return unscaled_time_; }
  static float time_scale() { return scale_; }
  /// Global time scale; 0 freezes everything driven by scaled time. Negative values read as 0.
  static void set_time_scale(float scale) { scale_ = scale < 0.f ? 0.f : scale; }
  /// Frames begun since start (the first frame is 1).
  static std::uint64_t frame_count() { return frames_; }

  /// Starts a new frame of `unscaled_seconds`. Called by the frame loop only.
  static void begin_frame(float unscaled_seconds);
  /// Back to zero (tests, a fresh app).
  static void reset();

 private:
  static inline float delta_ = 0.f;
  static inline float unscaled_delta_ = 0.f;
  static inline double time_ = 0.0;
  static inline double unscaled_time_ = 0.0;
  static inline float scale_ = 1.f;
  static inline std::uint64_t frames_ = 0;
};

}  // namespace gt
