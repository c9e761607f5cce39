#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gt {

/// A sound: its length, and optionally its samples for a real mixer. Immutable once made;
/// shared by the sources that play it.
struct AudioClip {
  static constexpr int kSampleRate = 44100;

  std::string name;
  /// Seconds of real time one play lasts.
  float length = 0.f;
  /// Mono 16-bit samples at kSampleRate, the form the mixer plays them in (the output is 16-bit,
  /// so floats would only double the memory); may be empty for the recording backend.
  std::vector<std::int16_t> samples;

  /// A clip of `length` seconds without samples.
  static AudioClip silent(std::string name, float length) { return {std::move(name), length, {}}; }
  /// A clip made from samples; its length follows from their count.
  static AudioClip from_samples(std::string name, std::vector<std::int16_t> samples) {
    float length = static_cast<float>(samples.size()) / static_cast<float>(kSampleRate);
    return {std::move(name), length, std::move(samples)};
  }
};

}  // namespace gt
