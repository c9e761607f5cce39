#pragma once
// The audio backend of the window build: SDL_mixer on the system's audio device. Each source
// plays on its own mixer channel at a time; delayed plays wait in a list that update() starts
// when due. Main thread only (SDL_mixer locks the device itself).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/behaviour.h"

struct Mix_Chunk;

namespace gt {

struct AudioClip;

class MixerAudioBackend : public AudioBackend {
 public:
  /// Mixer channels: the most sources sounding at once.
  static constexpr int kChannels = 32;

  /// Opens the audio device. Null, with the reason in `error`, when there is none (the app
  /// then plays silently).
  static std::unique_ptr<MixerAudioBackend> open(std::string* error = nullptr);
  /// Halts every channel, frees the samples and closes the device.
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void play(const AudioSource& source, float delay_seconds) override;
  void stop(const AudioSource& source) override;
  bool is_playing(const AudioSource& source) const override;
  void set_volume(const AudioSource& source, float volume) override;

  /// Starts the delayed plays that are due. The window loop calls it once per frame.
  void update();
  /// Real seconds until the first delayed play is due (infinity when none waits), so an idle
  /// frame loop wakes in time to start it.
  double seconds_until_pending() const;

  /// The mixer's sample rate and channel count (SDL converts its output for the device).
  int frequency() const { return frequency_; }
  int device_channels() const { return device_channels_; }
  /// Whether the mixer runs in the clips' own format, so each plays from the clip's samples
  /// without a copy of its own.
  bool plays_clips_in_place() const;

 private:
  MixerAudioBackend() = default;
  struct Pending {
    Behaviour::Id source;
    std::uint64_t due_ms = 0;
  };
  Mix_Chunk* chunk_for(const std::shared_ptr<const AudioClip>& clip);
  void start_now(const AudioSource& source);
  int channel_of(const AudioSource& source) const;
  void cancel_pending(const AudioSource& source);

  int frequency_ = 0;
  int device_channels_ = 0;
  std::uint16_t format_ = 0;
  // Chunks are made once per clip; the clip is held so its address is never reused (and its
  // samples live as long as the chunk that plays them).
  struct Sample {
    std::shared_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> bytes;  // the clip in the mixer's format, when that is another
  };
  std::unordered_map<const AudioClip*, Sample> samples_;
  // Which source started the sound on each channel (a channel is reused once it ends).
  std::vector<Behaviour::Id> owner_;
  std::vector<Pending> pending_;
};

}  // namespace gt
