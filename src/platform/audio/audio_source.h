#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace gt {

/// A sound cue on a node: plays its clip through the backend in use. Audio runs in real
/// time, unaffected by the time scale. Destroying the source stops it.
class AudioSource : public Behaviour {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// Takes effect at the next play.
  void set_clip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

  /// 0..1 (clamped).
  float volume() const { return volume_; }
  void set_volume(float volume);
  bool loop() const { return loop_; }
  /// Takes effect at the next play.
  void set_loop(bool loop) { loop_ = loop; }

  /// The name the cue is known by (the headless driver's cue list): the explicit name when
  /// set, otherwise the node's name.
  const std::string& cue_name() const;
  void set_cue_name(std::string name) { cue_name_ = std::move(name); }

  /// Starts the clip from its beginning now, restarting it if it was playing.
  void play();
  /// Starts it after `seconds` of real time (negative reads as 0).
  void play_delayed(float seconds);
  void stop();
  /// See AudioBackend::is_playing.
  bool is_playing() const;

 protected:
  void on_destroy() override;

 private:
  std::shared_ptr<const AudioClip> clip_;
  std::string cue_name_;
  float volume_ = 1.f;
  bool loop_ = false;
};

}  // namespace gt
