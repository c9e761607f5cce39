#pragma once
// Short call sites for the app's tween manager:
//   Tweens::local_move(ball, slot, 0.25f).ease(Ease::kOutBounce).on_complete([this] { ... });
// Each call forwards to TweenManager::main(); see there for the details. Main thread only.

#include <string_view>

#include <glm/glm.hpp>

#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_types.h"

namespace gt {

class Node;

class Tweens {
 public:
  /// A float, 3-vector or colour through a getter (read at the start) and a setter.
  static TweenHandle to(FloatGetter get, FloatSetter set, float end, float seconds);
  static TweenHandle to(Vec3Getter get, Vec3Setter set, const glm::vec3& end, float seconds);
  static TweenHandle to(Vec4Getter get, Vec4Setter set, const glm::vec4& end, float seconds);
  /// A colour through a getter and a setter (the vec4 form of to()).
  static TweenHandle color(Vec4Getter get, Vec4Setter set, const glm::vec4& end, float seconds);
  /// A float from `from` to `end`, handed to a setter only.
  static TweenHandle value(float from, float end, float seconds, FloatSetter set);
  /// World position of a node.
  static TweenHandle move(Node& node, const glm::vec3& end, float seconds);
  /// Local position of a node.
  static TweenHandle local_move(Node& node, const glm::vec3& end, float seconds);
  /// One axis of a node's local position.
  static TweenHandle local_move_x(Node& node, float end, float seconds);
  static TweenHandle local_move_y(Node& node, float end, float seconds);
  static TweenHandle local_move_z(Node& node, float end, float seconds);
  /// Local scale of a node, per axis or uniform.
  static TweenHandle scale(Node& node, const glm::vec3& end, float seconds);
  static TweenHandle scale(Node& node, float end, float seconds);
  /// Hops a node's world position to `end` with `jumps` arcs of height `power`.
  static TweenHandle jump(Node& node, const glm::vec3& end, float power, int jumps,
                          float seconds);
  /// Reveals `text` character by character through `set` (rich-text tags take no time).
  static TweenHandle text_reveal(TextSetter set, std::string_view text, float seconds,
                                 bool rich_text = true);

  /// Authored tweens of the app's manager; return how many tweens the id named.
  static int restart_by_id(std::string_view id);
  static int play_backwards_by_id(std::string_view id);
};

}  // namespace gt
