#pragma once
// Synthesises the game's sound cues at start-up: float mono samples at 44.1 kHz, made from
// oscillators, noise and envelopes (no audio files). Pure computation, any thread; the same
// name always gives the same samples.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

struct SynthClip {
  std::string name;
  /// Mono samples in -1..1.
  std::vector<float> samples;
  int sample_rate = 44100;
  /// samples.size() / sample_rate, in seconds.
  float length = 0.f;
  /// Whether the clip is made to loop seamlessly (its end runs into its start).
  bool loop = false;
};

class CueSynth {
 public:
  static constexpr int kSampleRate = 44100;

  /// The names of every cue this synthesiser makes.
  static std::span<const std::string_view> cue_names();
  /// The clip of one cue; nothing for a name it does not know.
  static std::optional<SynthClip> make(std::string_view name);
  /// Every cue, in cue_names() order. Takes about a tenth of a second: call once at start-up.
  static std::vector<SynthClip> make_all();
};

}  // namespace gt
