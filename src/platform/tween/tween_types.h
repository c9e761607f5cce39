#pragma once
// Small types shared by the tween manager, its handles and the tween factories.

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/inplace_function.h"

namespace gt {

/// How a tween with several loops goes round: from the start again, or back and forth.
enum class LoopType : std::uint8_t { kRestart, kYoyo };

/// One axis of a node's local position.
enum class Axis : std::uint8_t { kX, kY, kZ };

/// A loop count that never ends.
inline constexpr int kEndless = -1;

/// Tween callbacks run on the main thread inside TweenManager::update() (or inside
/// complete()). They must not call TweenManager::clear().
using TweenCallback = InplaceFunction<void(), 48>;

using FloatGetter = InplaceFunction<float(), 32>;
using FloatSetter = InplaceFunction<void(float), 32>;
using Vec3Getter = InplaceFunction<glm::vec3(), 32>;
using Vec3Setter = InplaceFunction<void(const glm::vec3&), 32>;
using Vec4Getter = InplaceFunction<glm::vec4(), 32>;
using Vec4Setter = InplaceFunction<void(const glm::vec4&), 32>;
/// Receives the visible prefix of a revealed text. Transient: do not store the view.
using TextSetter = InplaceFunction<void(std::string_view), 32>;

}  // namespace gt
