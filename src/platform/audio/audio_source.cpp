/*
 * Brings volumes and delays into range and forwards each call to the backend in use, looked up
 * anew every time, so whether a source is playing is known to the backend alone.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_backend.h"

namespace gt {

void AudioSource::set_volume(float volume) {
  // NaN is tested first, as clamping would not remove it: 1.5 becomes 1, NaN becomes 0.
  volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
  AudioBackend::main().set_volume(*this, volume_);
}

const std::string& AudioSource::cue_name() const {
  return cue_name_.empty() ? node().name() : cue_name_;
}

void AudioSource::play() { AudioBackend::main().play(*this, 0.f); }

void AudioSource::play_delayed(float seconds) {
  AudioBackend::main().play(*this, std::isnan(seconds) ? 0.f : std::max(seconds, 0.f));
}

void AudioSource::stop() { AudioBackend::main().stop(*this); }

bool AudioSource::is_playing() const { return AudioBackend::main().is_playing(*this); }

void AudioSource::on_destroy() { AudioBackend::main().stop(*this); }

}  // namespace gt
