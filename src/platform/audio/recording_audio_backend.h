#pragma once
// An audio backend without a device (headless runs, tests): it keeps every play and stop and
// plays each clip for its real length against real (unscaled) time.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/behaviour.h"

namespace gt {

class RecordingAudioBackend : public AudioBackend {
 public:
  struct Record {
    enum class Kind : std::uint8_t { kPlay, kStop };
    Kind kind = Kind::kPlay;
    std::string cue;
    /// Unscaled seconds since start when the call was made.
    double time = 0.0;
    /// Plays only: the delay asked for, the clip's length, volume and looping.
    float delay = 0.f;
    float length = 0.f;
    float volume = 1.f;
    bool loop = false;
  };

  /// Records and pending cues kept at most; beyond that the oldest half is dropped, so an app
  /// that never takes stays bounded and, once warm, records without allocating.
  static constexpr std::size_t kMaxKept = 4096;

  RecordingAudioBackend();
  void play(const AudioSource& source, float delay_seconds) override;
  void stop(const AudioSource& source) override;
  bool is_playing(const AudioSource& source) const override;
  void set_volume(const AudioSource& source, float volume) override;

  /// Every play and stop so far, in call order (transient: do not store).
  const std::vector<Record>& records() const { return records_; }
  /// The names of the cues that began to sound since the last take, in the order they began
  /// (a delayed play counts once its delay has passed; one stopped before that never does).
  std::vector<std::string> take_cues();
  /// Forgets records, voices and pending cues.
  void clear();

 private:
  struct Voice {
    Behaviour::Id source;
    double start = 0.0;
    float length = 0.f;
    bool loop = false;
  };
  struct Start {
    Behaviour::Id source;
    std::string cue;
    double at = 0.0;
  };
  Voice* voice_of(const AudioSource& source);
  const Voice* voice_of(const AudioSource& source) const;
  void cancel_pending(const AudioSource& source, double now);
  template <class T>
  static void keep_bounded(std::vector<T>& list) {
    if (list.size() >= kMaxKept) list.erase(list.begin(), list.begin() + static_cast<long>(kMaxKept / 2));
  }

  std::vector<Record> records_;
  std::vector<Voice> voices_;
  std::vector<Start> starts_;
};

}  // namespace gt
