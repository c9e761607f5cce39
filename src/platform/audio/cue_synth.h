#pragma once
// The game's sound cues, synthesised at start-up (the game ships no audio files).
// Deterministic: the same name always gives the same samples. Any thread.

#include <string_view>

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

}  // namespace gt
