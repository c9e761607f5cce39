#pragma once
// A generational handle to a tween of the tween manager. It may outlive its tween: once the
// tween has completed, was killed or lost its target, the handle is stale and every call on it
// does nothing. Setters chain: `Tweens::local_move(n, p, 0.25f).ease(Ease::kOutBounce)`.
// Main thread only.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/tween/ease.h"
#include "platform/tween/tween_types.h"

namespace gt {

class Behaviour;
class Node;
class TweenManager;
struct TweenSlot;

class TweenHandle {
 public:
  /// An empty handle: never valid.
  TweenHandle() = default;

  /// The tween still exists (running, waiting for its delay, or an authored tween at rest)
  /// and its targets are alive.
  bool is_valid() const;
  /// Jumps to the end value (for a looping tween: the end of its last loop, or of the
  /// current loop when endless), runs on-update and on-complete once, and ends the tween
  /// (an authored tween stays registered, at rest at its end). A tween that had not started
  /// yet reads its start value and runs on-start first. A tween whose target is gone is
  /// dropped without callbacks.
  void complete() const;
  /// Ends the tween where it stands; no callback runs.
  void kill() const;

  /// Easing curve; the default is kDefaultEase (out-quad).
  TweenHandle ease(Ease ease) const;
  /// Seconds to wait before the tween starts (scaled or unscaled like the tween itself).
  TweenHandle delay(float seconds) const;
  /// Number of plays in all (1 = once, kEndless = forever) and how each loop begins.
  TweenHandle loops(int count, LoopType type = LoopType::kRestart) const;
  /// Runs on real time, so it moves while the global time scale is 0.
  TweenHandle unscaled(bool unscaled = true) const;
  /// Fixes the start value instead of reading it at the first update. The overload must
  /// match the tween's value (float: float and local-axis tweens; vec3: vector, position,
  /// scale and jump tweens; vec4: colour tweens); a mismatch is ignored with a warning.
  TweenHandle from(float value) const;
  TweenHandle from(const glm::vec3& value) const;
  TweenHandle from(const glm::vec4& value) const;
  /// Binds the tween to a node or a behaviour: once that is destroyed, the tween is dropped
  /// at its next update and none of its callbacks runs. Node tweens are always bound to the
  /// node they move; this adds a second binding.
  TweenHandle target(const Node& node) const;
  TweenHandle target(const Behaviour& behaviour) const;

  // A callback must not replace itself while it runs.
  /// When the tween begins (after its delay), before its first value is set.
  TweenHandle on_start(TweenCallback callback) const;
  /// After every new value, including the last.
  TweenHandle on_update(TweenCallback callback) const;
  /// Once, when the last loop ends or complete() is called.
  TweenHandle on_complete(TweenCallback callback) const;
  /// When a backwards play reaches the start.
  TweenHandle on_rewind(TweenCallback callback) const;

  bool operator==(const TweenHandle&) const = default;

 private:
  friend class TweenManager;
  TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  TweenSlot* live() const;

  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace gt
