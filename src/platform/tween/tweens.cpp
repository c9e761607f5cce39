/*
 * Holds no state of its own: a call fetches the app-wide manager, hands its arguments over and
 * returns the handle or count that comes back. Callables are moved along, nodes go by reference
 * and text as a view. Whatever happens to a tween afterwards goes through its handle, its id or
 * the manager.
 */
#include "platform/tween/tweens.h"

#include "platform/tween/tween_manager.h"

namespace gt {

// The callables outlive this call inside the tween, so what they capture must stay valid for as
// long as the tween can run.
TweenHandle Tweens::to(FloatGetter get, FloatSetter set, float end, float seconds) {
  return TweenManager::main().to(std::move(get), std::move(set), end, seconds);
}

TweenHandle Tweens::to(Vec3Getter get, Vec3Setter set, const glm::vec3& end, float seconds) {
  return TweenManager::main().to(std::move(get), std::move(set), end, seconds);
}

TweenHandle Tweens::to(Vec4Getter get, Vec4Setter set, const glm::vec4& end, float seconds) {
  return TweenManager::main().to(std::move(get), std::move(set), end, seconds);
}

TweenHandle Tweens::color(Vec4Getter get, Vec4Setter set, const glm::vec4& end, float seconds) {
  return TweenManager::main().to(std::move(get), std::move(set), end, seconds);
}

TweenHandle Tweens::value(float from, float end, float seconds, FloatSetter set) {
  return TweenManager::main().value(from, end, seconds, std::move(set));
}

TweenHandle Tweens::move(Node& node, const glm::vec3& end, float seconds) {
  return TweenManager::main().move(node, end, seconds);
}

TweenHandle Tweens::local_move(Node& node, const glm::vec3& end, float seconds) {
  return TweenManager::main().local_move(node, end, seconds);
}

// The axis forms differ only in the Axis they pass on.
TweenHandle Tweens::local_move_x(Node& node, float end, float seconds) {
  return TweenManager::main().local_move_axis(node, Axis::kX, end, seconds);
}

TweenHandle Tweens::local_move_y(Node& node, float end, float seconds) {
  return TweenManager::main().local_move_axis(node, Axis::kY, end, seconds);
}

TweenHandle Tweens::local_move_z(Node& node, float end, float seconds) {
  return TweenManager::main().local_move_axis(node, Axis::kZ, end, seconds);
}

TweenHandle Tweens::scale(Node& node, const glm::vec3& end, float seconds) {
  return TweenManager::main().scale(node, end, seconds);
}

// Spreads one number over the axes: an end of 1.5 becomes (1.5, 1.5, 1.5), whatever proportions
// the node starts with.
TweenHandle Tweens::scale(Node& node, float end, float seconds) {
  return TweenManager::main().scale(node, glm::vec3(end), seconds);
}

TweenHandle Tweens::jump(Node& node, const glm::vec3& end, float power, int jumps,
                         float seconds) {
  return TweenManager::main().jump(node, end, power, jumps, seconds);
}

// The view need only last for this call, since the manager copies the text.
TweenHandle Tweens::text_reveal(TextSetter set, std::string_view text, float seconds,
                                bool rich_text) {
  return TweenManager::main().text_reveal(std::move(set), text, seconds, rich_text);
}

int Tweens::restart_by_id(std::string_view id) { return TweenManager::main().restart_by_id(id); }

int Tweens::play_backwards_by_id(std::string_view id) {
  return TweenManager::main().play_backwards_by_id(id);
}

}  // namespace gt
