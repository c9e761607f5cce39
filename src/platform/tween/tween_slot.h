#pragma once
// One tween of the manager's pool. Internal to the tween manager.

#include <cstdint>
#include <string>
#include <variant>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/node.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_types.h"

namespace gt {

enum class TweenKind : std::uint8_t {
  kFloat,
  kVec3,
  kVec4,
  kPosition,
  kLocalPosition,
  kLocalAxis,
  kScale,
  kJump,
  kText,
};

enum class TweenState : std::uint8_t {
  kFree,     // in the free list
  kPlaying,  // waiting for its delay or running
  kResting,  // an authored tween, paused until played by id
  kDead,     // ended; released (callbacks destroyed) at the next update
};

struct FloatAccess {
  FloatGetter get;
  FloatSetter set;
};
struct Vec3Access {
  Vec3Getter get;
  Vec3Setter set;
};
struct Vec4Access {
  Vec4Getter get;
  Vec4Setter set;
};
struct TextAccess {
  TextSetter set;
};

struct TweenSlot {
  // Read every frame first.
  TweenState state = TweenState::kFree;
  TweenKind kind = TweenKind::kFloat;
  Ease ease = kDefaultEase;
  LoopType loop_type = LoopType::kRestart;
  Axis axis = Axis::kX;
  bool unscaled = false;
  bool has_from = false;   // start value known (fixed by from() or read at the first start)
  bool started = false;    // on-start ran for the current play
  bool backwards = false;  // an authored tween playing back towards its start
  bool at_end = false;     // an authored tween resting at its end
  bool authored = false;
  bool rich_text = true;
  std::int32_t loops = 1;
  std::int32_t cycle = 0;
  std::int32_t jumps = 1;
  std::int32_t shown_chars = -1;
  std::int32_t text_chars = 0;
  std::uint32_t epoch = 0;  // bumped whenever play is changed from outside the running step
  float duration = 0.f;
  float delay = 0.f;
  float delay_left = 0.f;
  float time = 0.f;  // seconds into the current cycle
  float power = 0.f;
  std::uint64_t birth_frame = 0;
  // Bindings (generation 0 = none); a node tween moves nodes[0].
  Node::Id nodes[2];
  Behaviour::Id behaviour;
  glm::vec4 from{0.f};
  glm::vec4 to{0.f};
  // Touched on starts, ends and by value tweens.
  std::variant<std::monostate, FloatAccess, Vec3Access, Vec4Access, TextAccess> access;
  std::string text;  // keeps its capacity across reuses of the slot
  TweenCallback on_start;
  TweenCallback on_update;
  TweenCallback on_complete;
  TweenCallback on_rewind;
};

}  // namespace gt
