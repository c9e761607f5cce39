#pragma once
// TEMPORARY local stand-in until the synthesiser lands (not committed).
#include <string_view>
#include "platform/audio/audio_clip.h"
namespace gt {
struct CueClip { AudioClip clip; bool loop = false; float volume = 1.f; };
inline CueClip synthesize_cue(std::string_view name) { return {AudioClip::silent(std::string(name), 1.f), false, 1.f}; }
}
