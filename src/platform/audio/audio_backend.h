#pragma once
// Where audio sources send their plays. The app picks one backend at start-up (the mixer, or
// the recording backend when headless); without a choice, a built-in recording backend is
// used. Main thread only.

namespace gt {

class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// The backend in use (never null).
  static AudioBackend& main();
  /// Makes `backend` the one in use; null goes back to the built-in one. The caller keeps
  /// ownership and must reset this before the backend dies.
  static void set_main(AudioBackend* backend);

  /// Starts the source's clip after `delay_seconds` of real time (0 = now), replacing
  /// whatever the source was playing. A source without a clip plays nothing.
  virtual void play(const AudioSource& source, float delay_seconds) = 0;
  /// Silences the source, also a play still waiting for its delay.
  virtual void stop(const AudioSource& source) = 0;
  /// From play() until a one-shot clip has ended (delay included), or until stop() for a
  /// looping clip.
  virtual bool is_playing(const AudioSource& source) const = 0;
  /// The source's volume changed while it may be sounding.
  virtual void set_volume(const AudioSource& source, float volume) = 0;
};

}  // namespace gt
