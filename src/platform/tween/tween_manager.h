#pragma once
// The one tween manager of the app: a pool of tweens advanced once per frame by the frame loop
// (after routines, before rendering), and the authored tweens registered under text ids.
// Main thread only; every callback runs inside update() or inside a call that ends a tween.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_types.h"
#include "platform/core/handle.h"

namespace gt {

class Behaviour;
class Node;
struct TweenSlot;
enum class TweenKind : std::uint8_t;

class TweenManager {
 public:
  /// Slots made ready at construction, so that ordinary play never grows the pool: one block,
  /// eight times the most tweens a game of play, its shop, map and wins ever had alive at once
  /// (31). A slot is about half a kilobyte.
  static constexpr std::size_t kInitialCapacity = 256;

  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The manager of the app, created on first use and kept for the life of the process.
  static TweenManager& main();

  /// Advances every tween by this frame's delta time (scaled, or unscaled for unscaled
  /// tweens). A tween made during frame N first moves in the update of frame N + 1, and
  /// reads its start value then. Called once per frame by the frame loop.
  void update();

  // Tweens begin playing at once (after their delay); see TweenHandle for the settings.
  // Durations are seconds; a duration of 0 or less ends at the first update.

  /// A float through a getter (read at the start) and a setter.
  TweenHandle to(FloatGetter get, FloatSetter set, float end, float duration);
  /// A 3-vector through a getter and a setter.
  TweenHandle to(Vec3Getter get, Vec3Setter set, const glm::vec3& end, float duration);
  /// A colour (or any 4-vector) through a getter and a setter.
  TweenHandle to(Vec4Getter get, Vec4Setter set, const glm::vec4& end, float duration);
  /// A float from `from` to `end`, handed to a setter only.
  TweenHandle value(float from, float end, float duration, FloatSetter set);
  /// The node's world position.
  TweenHandle move(Node& node, const glm::vec3& end, float duration);
  /// The node's local position.
  TweenHandle local_move(Node& node, const glm::vec3& end, float duration);
  /// One axis of the node's local position; the other two are left as they are.
  TweenHandle local_move_axis(Node& node, Axis axis, float end, float duration);
  /// The node's local scale.
  TweenHandle scale(Node& node, const glm::vec3& end, float duration);
  /// Hops the node's world position to `end`: the straight path follows the ease, and
  /// `jumps` arcs of height `power` (world units, along +y) ride on top of it.
  TweenHandle jump(Node& node, const glm::vec3& end, float power, int jumps, float duration);
  /// Reveals `text` character by character: `set` receives the visible prefix at the first
  /// update and whenever it changes. With `rich_text`, tags "<...>" take no time. The text
  /// is copied into the pool.
  TweenHandle text_reveal(TextSetter set, std::string_view text, float duration,
                          bool rich_text = true);

  /// Makes `tween` an authored tween under `id` (several may share an id), owned by `owner`:
  /// it rests at its start until played by id, stays registered when it completes, and
  /// vanishes with its owner. Call it when the tween is made, before its first update.
  /// Returns the handle for further settings.
  TweenHandle register_authored(std::string_view id, const Node& owner, TweenHandle tween);
  /// Rewinds every authored tween under `id` to its start (its delay included) and plays it
  /// forward. Returns how many there were.
  int restart_by_id(std::string_view id);
  /// Plays every authored tween under `id` back from where it stands to its start, without
  /// its delay. One resting at its start stays there. Returns how many there were.
  int play_backwards_by_id(std::string_view id);

  /// Tweens that exist: running, waiting for a delay, or authored and at rest.
  std::size_t live_count() const { return live_; }
  /// Real seconds until a tween next moves anything: 0 while one runs, the shortest delay left
  /// while all wait for their delays, infinity when none plays. Lets an idle frame loop sleep.
  double seconds_until_change(float time_scale) const;
  /// Makes room for `count` tweens so that starting them allocates nothing.
  void reserve(std::size_t count);
  /// Drops every tween and authored registration without callbacks (scene teardown, tests).
  /// Inside a tween callback the drop happens, but the pool is only tidied at the next update.
  void clear();
  /// Drops, without callbacks, every running tween that moves `node` (authored tweens stay).
  /// For objects handed back to a pool while they may still be moving.
  void kill_tweens_of(const Node& node);

 private:
  friend class TweenHandle;
  struct Block;
  struct Authored {
    std::string id;
    std::uint32_t index;
    std::uint32_t generation;
  };

  TweenSlot& slot(std::uint32_t index) const;
  TweenSlot* live_slot(std::uint32_t index, std::uint32_t generation) const;
  std::uint32_t create(TweenKind kind, float duration);
  TweenHandle create_node_tween(TweenKind kind, Node& node, const glm::vec4& end,
                                float duration);
  TweenHandle handle_of(std::uint32_t index) const;
  void grow();
  bool target_gone(const TweenSlot& s) const;
  void step(std::uint32_t index, float dt);
  void step_backwards(std::uint32_t index, float dt);
  bool begin(std::uint32_t index);
  void read_start(TweenSlot& s);
  void apply(TweenSlot& s);
  void finish(std::uint32_t index);
  void complete(std::uint32_t index);
  bool bind(TweenSlot& s, const Node& node);
  void drop(TweenSlot& s);
  void release(std::uint32_t index);
  template <class Fn>
  void for_each_authored(std::string_view id, Fn&& fn);

  std::vector<std::unique_ptr<Block>> blocks_;
  HandleTable<TweenSlot> table_;  // slot index = block * kBlockSize + place
  std::vector<std::uint32_t> active_;
  std::vector<Authored> authored_;
  std::size_t live_ = 0;
  int authored_depth_ = 0;  // for_each_authored calls under way: no erasing then
  bool updating_ = false;
};

}  // namespace gt
