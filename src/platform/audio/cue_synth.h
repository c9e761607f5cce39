#pragma once
// The game's sound cues, synthesised at start-up (the game ships no audio files).
// Deterministic: the same name always gives the same samples. Any thread.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace gt {

struct CueClip {
  AudioClip clip;
  /// How the cue is meant to play: the music and the coin count loop.
  bool loop = false;
  float volume = 1.f;
};

/// The clip of a named cue: "Musicgame", "Button", "ChooseBall", "GetGift", "Runtext",
/// "Tientrinh", "Win", "Quaydo", "Datbong", "Demtien", "Phao". Any other name gives a short
/// soft blip, so a new cue is never silent.
CueClip synthesize_cue(std::string_view name);

/// The cue's waveform as it is synthesised, in -1..1, before it is stored in 16 bits.
std::vector<float> synthesize_waveform(std::string_view name);

/// `wave` (-1..1) in 16 bits, each sample rounded to the nearest step.
std::vector<std::int16_t> to_pcm16(std::span<const float> wave);

}  // namespace gt
