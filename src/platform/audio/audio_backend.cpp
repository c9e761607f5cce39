/*
 * Holds the process-wide choice of audio backend: a pointer that owns nothing, with a recording
 * backend built on first need behind it.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/recording_audio_backend.h"

namespace gt {
namespace {
AudioBackend* chosen = nullptr;

RecordingAudioBackend& built_in() {
  static RecordingAudioBackend backend;
  return backend;
}
}  // namespace

AudioBackend& AudioBackend::main() { return chosen ? *chosen : built_in(); }

void AudioBackend::set_main(AudioBackend* backend) { chosen = backend; }

}  // namespace gt
