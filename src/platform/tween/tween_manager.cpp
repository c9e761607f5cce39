/*
 * Keeps tweens in pooled slots and advances them once per update(). A factory such as to() or
 * move() takes a slot through create(); update() then walks active_, drops tweens whose target is
 * gone and hands the playing ones to step(), which advances time and has apply() ease and write
 * the value. Killed or finished tweens are only marked dead by drop(), and update() later returns
 * their slots through release(). Callbacks can change the tween they belong to, so the code
 * compares the slot's epoch around them and stops when it differs. Authored tweens rest instead of
 * dying and are replayed by id.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>


#include "platform/core/behaviour.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/tween/rich_text.h"
#include "platform/tween/tween_slot.h"
#include "platform/log/log.h"

namespace gt {
namespace {

constexpr std::uint32_t kBlockShift = 8;
// The size must stay a power of two, since slot() splits an index with a shift and a mask.
constexpr std::uint32_t kBlockSize = 1u << kBlockShift;
// Frame times summed in floats land a hair short of a boundary; this keeps a 0.25 s tween at
// exactly 15 frames of 1/60 s.
constexpr float kTimeEpsilon = 1e-5f;

// These kinds read and write the transform of nodes[0]; the others go through the accessors in the
// slot.
bool is_node_kind(TweenKind kind) {
  switch (kind) {
    case TweenKind::kPosition:
    case TweenKind::kLocalPosition:
    case TweenKind::kLocalAxis:
    case TweenKind::kScale:
    case TweenKind::kJump:
      return true;
    default:
      return false;
  }
}

// The accessor alternative of a slot, reused when the slot last held the same kind.
template <class Access, class Variant>
Access& access_of(Variant& access) {
  if (auto* a = std::get_if<Access>(&access)) return *a;
  return access.template emplace<Access>();
}

float clamp_seconds(float seconds) { return seconds > 0.f ? seconds : 0.f; }  // NaN reads as 0

}  // namespace

// Blocks are allocated one by one and held by pointer, so a slot keeps its address when the pool
// grows. step() and others rely on this: they hold a TweenSlot& across callbacks that may create
// tweens.
struct TweenManager::Block {
  std::array<TweenSlot, kBlockSize> slots;
};

TweenManager::TweenManager() { reserve(kInitialCapacity); }

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::main() {
  // Never destroyed: callbacks may capture objects whose statics are gone at exit.
  static TweenManager* manager = new TweenManager();
  return *manager;
}

// The high bits pick the block and the low eight the slot within it: index 300 is block 1, slot
// 44. The index is not checked here.
TweenSlot& TweenManager::slot(std::uint32_t index) const {
  return blocks_[index >> kBlockShift]->slots[index & (kBlockSize - 1)];
}

// Generation 0 belongs to the empty handle. A slot marked dead still has its generation until
// update() releases it, so the state is tested as well; a killed tween is therefore stale at once.
TweenSlot* TweenManager::live_slot(std::uint32_t index, std::uint32_t generation) const {
  if (generation == 0 || (index >> kBlockShift) >= blocks_.size()) return nullptr;
  if (table_.id_at(index).generation != generation) return nullptr;
  TweenSlot& s = slot(index);
  return (s.state == TweenState::kPlaying || s.state == TweenState::kResting) ? &s : nullptr;
}

TweenHandle TweenManager::handle_of(std::uint32_t index) const {
  return TweenHandle(const_cast<TweenManager*>(this), index, table_.id_at(index).generation);
}

void TweenManager::grow() {
  blocks_.push_back(std::make_unique<Block>());
  // Gives the active list room for one entry per slot, so creating tweens within the pool need not
  // allocate.
  active_.reserve(blocks_.size() * kBlockSize);
  // The table hands out the new slots lowest first, so a fresh pool goes in memory order.
  table_.grow(kBlockSize);
}

void TweenManager::reserve(std::size_t count) {
  while (blocks_.size() * kBlockSize < count) grow();
}

// Slots are reused, so every setting a previous tween could have left behind is written again
// here. Accessors and callbacks are not touched, because release() has already emptied them.
std::uint32_t TweenManager::create(TweenKind kind, float duration) {
  if (!table_.has_free()) grow();
  const std::uint32_t index = table_.acquire().index;
  TweenSlot& s = slot(index);
  s.state = TweenState::kPlaying;
  s.kind = kind;
  s.ease = kDefaultEase;
  s.loop_type = LoopType::kRestart;
  s.axis = Axis::kX;
  s.unscaled = false;
  s.has_from = false;
  s.started = false;
  s.backwards = false;
  s.at_end = false;
  s.authored = false;
  s.rich_text = true;
  s.loops = 1;
  s.cycle = 0;
  s.jumps = 1;
  // No real count is -1, so the first apply() of a text tween calls its setter even when 0
  // characters are shown.
  s.shown_chars = -1;
  s.text_chars = 0;
  // Counted on rather than reset, so that an epoch remembered from the slot's previous tween does
  // not match the new one.
  ++s.epoch;
  s.duration = clamp_seconds(duration);
  s.delay = 0.f;
  s.delay_left = 0.f;
  s.time = 0.f;
  s.power = 0.f;
  // update() skips a tween in the frame of its birth, so time that passed before it was created is
  // not charged to it.
  s.birth_frame = Time::frame_count();
  s.nodes[0] = s.nodes[1] = Node::Id{};
  s.behaviour = Behaviour::Id{};
  s.from = s.to = glm::vec4(0.f);
  active_.push_back(index);
  ++live_;
  return index;
}

namespace {
// A getter/setter tween of any value kind: the three kinds differ only in their access pair.
template <class Access, class Get, class Set>
void bind_access(TweenSlot& s, Get get, Set set) {
  auto& access = access_of<Access>(s.access);
  access.get = std::move(get);
  access.set = std::move(set);
}
}  // namespace

// The getter is not called here but in begin(), once the delay is over, so the tween starts from
// the value of that moment.
TweenHandle TweenManager::to(FloatGetter get, FloatSetter set, float end, float duration) {
  const std::uint32_t index = create(TweenKind::kFloat, duration);
  bind_access<FloatAccess>(slot(index), std::move(get), std::move(set));
  slot(index).to.x = end;
  return handle_of(index);
}

TweenHandle TweenManager::to(Vec3Getter get, Vec3Setter set, const glm::vec3& end,
                             float duration) {
  const std::uint32_t index = create(TweenKind::kVec3, duration);
  bind_access<Vec3Access>(slot(index), std::move(get), std::move(set));
  slot(index).to = glm::vec4(end, 0.f);
  return handle_of(index);
}

TweenHandle TweenManager::to(Vec4Getter get, Vec4Setter set, const glm::vec4& end,
                             float duration) {
  const std::uint32_t index = create(TweenKind::kVec4, duration);
  bind_access<Vec4Access>(slot(index), std::move(get), std::move(set));
  slot(index).to = end;
  return handle_of(index);
}

// With the start given, begin() never needs a getter, and the slot's getter stays empty.
TweenHandle TweenManager::value(float from, float end, float duration, FloatSetter set) {
  const std::uint32_t index = create(TweenKind::kFloat, duration);
  TweenSlot& s = slot(index);
  access_of<FloatAccess>(s.access).set = std::move(set);
  s.from.x = from;
  s.has_from = true;
  s.to.x = end;
  return handle_of(index);
}

TweenHandle TweenManager::create_node_tween(TweenKind kind, Node& node, const glm::vec4& end,
                                            float duration) {
  const std::uint32_t index = create(kind, duration);
  TweenSlot& s = slot(index);
  // The first binding is the node that read_start() and apply() work on; bind() can add one more
  // after it.
  s.nodes[0] = node.id();
  s.to = end;
  return handle_of(index);
}

TweenHandle TweenManager::move(Node& node, const glm::vec3& end, float duration) {
  return create_node_tween(TweenKind::kPosition, node, glm::vec4(end, 0.f), duration);
}

TweenHandle TweenManager::local_move(Node& node, const glm::vec3& end, float duration) {
  return create_node_tween(TweenKind::kLocalPosition, node, glm::vec4(end, 0.f), duration);
}

TweenHandle TweenManager::local_move_axis(Node& node, Axis axis, float end, float duration) {
  TweenHandle h = create_node_tween(TweenKind::kLocalAxis, node, glm::vec4(end, 0.f, 0.f, 0.f),
                                    duration);
  // The end value sits in x whichever axis is moved; the axis only selects the component to read
  // and write.
  slot(h.index_).axis = axis;
  return h;
}

TweenHandle TweenManager::scale(Node& node, const glm::vec3& end, float duration) {
  return create_node_tween(TweenKind::kScale, node, glm::vec4(end, 0.f), duration);
}

TweenHandle TweenManager::jump(Node& node, const glm::vec3& end, float power, int jumps,
                               float duration) {
  TweenHandle h = create_node_tween(TweenKind::kJump, node, glm::vec4(end, 0.f), duration);
  TweenSlot& s = slot(h.index_);
  // An infinite or NaN power would spoil the y position, so it becomes a flat move; fewer than one
  // jump counts as one.
  s.power = std::isfinite(power) ? power : 0.f;
  s.jumps = std::max(jumps, 1);
  return h;
}

TweenHandle TweenManager::text_reveal(TextSetter set, std::string_view text, float duration,
                                      bool rich_text) {
  const std::uint32_t index = create(TweenKind::kText, duration);
  TweenSlot& s = slot(index);
  access_of<TextAccess>(s.access).set = std::move(set);
  // The slot keeps its own copy, since the caller's view may not outlive the call. The length is
  // counted once here for use by each apply().
  s.text.assign(text);
  s.rich_text = rich_text;
  s.text_chars = visible_length(s.text, rich_text);
  s.has_from = true;  // a reveal always starts from nothing
  return handle_of(index);
}

// Generation 0 marks a free place. Binding the same node again succeeds without using the second
// place; a third distinct node is refused.
bool TweenManager::bind(TweenSlot& s, const Node& node) {
  const Node::Id id = node.id();
  for (Node::Id& bound : s.nodes) {
    if (bound == id) return true;
    if (bound.generation == 0) {
      bound = id;
      return true;
    }
  }
  log_warning("tween already bound to two nodes; binding to '{}' ignored", node.name());
  return false;
}

// Losing any one bound target is enough. Places that were never bound have generation 0 and are
// passed over, so an unbound tween is never gone.
bool TweenManager::target_gone(const TweenSlot& s) const {
  for (const Node::Id& id : s.nodes)
    if (id.generation != 0 && Node::resolve(id) == nullptr) return true;
  return s.behaviour.generation != 0 && Behaviour::resolve(s.behaviour) == nullptr;
}

// Marks the slot without emptying it, because one of its callbacks may be running right now. The
// early return keeps live_ from being lowered twice for one tween, and the new epoch tells a step
// in progress to stop.
void TweenManager::drop(TweenSlot& s) {
  if (s.state == TweenState::kDead || s.state == TweenState::kFree) return;
  s.state = TweenState::kDead;
  ++s.epoch;
  --live_;
}

void TweenManager::release(std::uint32_t index) {
  TweenSlot& s = slot(index);
  // The accessors are emptied but their alternative kept, so the next tween of the same kind
  // reuses it without rebuilding the variant.
  if (auto* a = std::get_if<FloatAccess>(&s.access)) {
    a->get.reset();
    a->set.reset();
  } else if (auto* v3 = std::get_if<Vec3Access>(&s.access)) {
    v3->get.reset();
    v3->set.reset();
  } else if (auto* v4 = std::get_if<Vec4Access>(&s.access)) {
    v4->get.reset();
    v4->set.reset();
  } else if (auto* t = std::get_if<TextAccess>(&s.access)) {
    t->set.reset();
  }
  s.on_start.reset();
  s.on_update.reset();
  s.on_complete.reset();
  s.on_rewind.reset();
  s.state = TweenState::kFree;
  table_.release(table_.id_at(index));
}

// Takes the shortest remaining delay in real seconds. At a time scale of 0.25 a scaled delay of 1
// s lasts 4 s, so beside an unscaled delay of 2 s the answer is 2. Scaled delays do not count at a
// scale of 0.
double TweenManager::seconds_until_change(float time_scale) const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const std::uint32_t index : active_) {
    const TweenSlot& s = slot(index);
    if (s.state != TweenState::kPlaying) continue;
    // A playing tween without a delay left moves at the next update, so nothing can be sooner.
    if (s.delay_left <= 0.f) return 0.0;
    if (s.unscaled) soonest = std::min(soonest, static_cast<double>(s.delay_left));
    else if (time_scale > 0.f) soonest = std::min(soonest, static_cast<double>(s.delay_left) / time_scale);
  }
  return soonest;
}

void TweenManager::update() {
  // A nested pass would compact active_ under the loop of the outer one.
  if (updating_) {
    log_error("TweenManager::update called from inside a tween callback; ignored");
    return;
  }
  updating_ = true;
  const std::uint64_t frame = Time::frame_count();
  const float dt = Time::delta_time();
  const float udt = Time::unscaled_delta_time();
  // Tweens made by callbacks during the pass are appended past `count`; they wait a frame.
  const std::size_t count = active_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = active_[i];
    TweenSlot& s = slot(index);
    // Targets are checked before stepping, so no setter or callback runs for a tween whose target
    // is already gone.
    if (s.state != TweenState::kDead && target_gone(s))
      drop(s);
    else if (s.state == TweenState::kPlaying && s.birth_frame != frame)
      step(index, s.unscaled ? udt : dt);
    if (s.state == TweenState::kDead) {
      release(index);
      continue;
    }
    active_[kept++] = index;
  }
  // Survivors were packed to the front during the loop; the tweens added meanwhile now close the
  // gap. With a, b, c at the start, b dead and d added, kept is 2 and added is 1, so d moves from
  // position 3 to 2 and the size becomes 3.
  const std::size_t added = active_.size() - count;
  if (kept != count)
    std::copy(active_.begin() + static_cast<std::ptrdiff_t>(count), active_.end(),
              active_.begin() + static_cast<std::ptrdiff_t>(kept));
  active_.resize(kept + added);
  updating_ = false;
}

// Returns false when on_start killed, completed or restarted the tween; the caller must then leave
// it alone. The start value is read before the callback, so changes the callback makes to the
// target do not affect it.
bool TweenManager::begin(std::uint32_t index) {
  TweenSlot& s = slot(index);
  if (!s.has_from) {
    read_start(s);
    s.has_from = true;
  }
  s.started = true;
  s.shown_chars = -1;
  if (!s.on_start) return true;
  const std::uint32_t epoch = s.epoch;
  s.on_start();
  return s.epoch == epoch;
}

void TweenManager::step(std::uint32_t index, float dt) {
  TweenSlot& s = slot(index);
  if (s.backwards) {
    step_backwards(index, dt);
    return;
  }
  if (s.delay_left > 0.f) {
    s.delay_left -= dt;
    if (s.delay_left > kTimeEpsilon) return;
    // The part of the frame beyond the delay goes to the tween: 0.1 s left and a frame of 0.25 s
    // give a first step of 0.15 s.
    dt = std::max(-s.delay_left, 0.f);
    s.delay_left = 0.f;
  }
  const std::uint32_t epoch = s.epoch;
  if (!s.started && !begin(index)) return;
  s.time += dt;
  bool finished = false;
  // A zero duration cannot be divided by below. A finite tween ends in its first step on its last
  // cycle; an endless one stays and writes its value again at each update.
  if (s.duration <= 0.f) {
    finished = s.loops > 0;
    if (finished) s.cycle = s.loops - 1;
    s.time = 0.f;
  } else if (s.time >= s.duration - kTimeEpsilon) {
    if (s.loops > 0) {
      // One long frame can span several loops, so the cycle is worked out from total time. With 3
      // loops of 0.25 s and 0.6 s passed, whole is 2, leaving cycle 2 at 0.1 s; from 0.75 s on,
      // the tween is finished.
      const double total = static_cast<double>(s.cycle) * s.duration + s.time;
      if (total >= static_cast<double>(s.loops) * s.duration - kTimeEpsilon) {
        finished = true;
        s.cycle = s.loops - 1;
        s.time = s.duration;
      } else {
        const double whole = std::floor((total + kTimeEpsilon) / s.duration);
        s.cycle = static_cast<std::int32_t>(whole);
        s.time = std::max(static_cast<float>(total - whole * s.duration), 0.f);
      }
    } else {
      // For a 0.5 s loop at 1.7 s, whole is 3 and 0.2 s remain; three loops flip the parity, so
      // cycle 0 becomes 1.
      const float whole = std::floor((s.time + kTimeEpsilon) / s.duration);
      s.time = std::max(s.time - whole * s.duration, 0.f);
      // Endless loops keep only the parity of their cycle, so the count never overflows.
      s.cycle = (s.cycle + static_cast<std::int32_t>(std::fmod(whole, 2.f))) % 2;
    }
  }
  apply(s);
  if (s.on_update) {
    s.on_update();
    // The callback changed the tween, so finishing it now would act on a state that no longer
    // holds.
    if (s.epoch != epoch) return;
  }
  if (finished) finish(index);
}

// Runs time down from where the tween stands, back through the earlier loops. The delay plays no
// part, and a zero duration arrives at the start in one step.
void TweenManager::step_backwards(std::uint32_t index, float dt) {
  TweenSlot& s = slot(index);
  s.time -= dt;
  bool at_start = s.duration <= 0.f;
  if (!at_start && s.time < kTimeEpsilon) {
    const double total = static_cast<double>(s.cycle) * s.duration + s.time;
    if (total <= kTimeEpsilon) {
      at_start = true;
    } else {
      // Borrows from earlier loops: cycle 2 at -0.1 s with a 0.5 s duration is 0.9 s in total,
      // which becomes cycle 1 at 0.4 s.
      const double whole = std::floor(total / s.duration);
      s.cycle = static_cast<std::int32_t>(whole);
      s.time = static_cast<float>(total - whole * s.duration);
    }
  }
  if (at_start) {
    s.cycle = 0;
    s.time = 0.f;
  }
  const std::uint32_t epoch = s.epoch;
  apply(s);
  if (s.on_update) {
    s.on_update();
    if (s.epoch != epoch) return;
  }
  if (!at_start) return;
  // The tween is put to rest before on_rewind runs, so the callback may restart it. With started
  // cleared, the next play runs on_start again, but has_from stays set and the start value is
  // kept.
  s.state = TweenState::kResting;
  s.backwards = false;
  s.started = false;
  ++s.epoch;
  if (s.on_rewind) s.on_rewind();
}

// Without a getter or a living node, from is left as it was.
void TweenManager::read_start(TweenSlot& s) {
  Node* node = is_node_kind(s.kind) ? Node::resolve(s.nodes[0]) : nullptr;
  switch (s.kind) {
    case TweenKind::kFloat:
      if (auto& a = std::get<FloatAccess>(s.access); a.get) s.from.x = a.get();
      break;
    case TweenKind::kVec3:
      if (auto& a = std::get<Vec3Access>(s.access); a.get) s.from = glm::vec4(a.get(), 0.f);
      break;
    case TweenKind::kVec4:
      if (auto& a = std::get<Vec4Access>(s.access); a.get) s.from = a.get();
      break;
    case TweenKind::kPosition:
    case TweenKind::kJump:
      if (node) s.from = glm::vec4(node->transform().position(), 0.f);
      break;
    case TweenKind::kLocalPosition:
      if (node) s.from = glm::vec4(node->transform().local_position(), 0.f);
      break;
    case TweenKind::kLocalAxis:
      if (node) s.from.x = node->transform().local_position()[static_cast<int>(s.axis)];
      break;
    case TweenKind::kScale:
      if (node) s.from = glm::vec4(node->transform().local_scale(), 0.f);
      break;
    case TweenKind::kText:
      break;
  }
}

// Writes the value for the slot's current cycle and time, so callers set those first. Odd yoyo
// cycles run from end to start: a two-loop yoyo is at cycle 1 when it finishes and lands on its
// start value.
void TweenManager::apply(TweenSlot& s) {
  float u = s.duration > 0.f ? std::clamp(s.time / s.duration, 0.f, 1.f) : 1.f;
  if (s.loop_type == LoopType::kYoyo && (s.cycle & 1)) u = 1.f - u;
  const float e = ease_value(s.ease, u);
  if (s.kind == TweenKind::kText) {
    // The cast rounds down, so 10 characters at 0.35 show 3. The small addition keeps a product
    // just under a whole number from losing a character, and the clamp holds overshooting curves
    // within the text.
    auto shown = static_cast<std::int32_t>(e * static_cast<float>(s.text_chars) + 1e-4f);
    shown = std::clamp(shown, 0, s.text_chars);
    // Skips the setter while the count is unchanged, as it often is between frames.
    if (shown == s.shown_chars) return;
    s.shown_chars = shown;
    if (auto& a = std::get<TextAccess>(s.access); a.set)
      a.set(visible_prefix(s.text, shown, s.rich_text));
    return;
  }
  // The eased progress is not clamped, so back and elastic curves can pass the end value on the
  // way.
  const glm::vec4 v = s.from + (s.to - s.from) * e;
  if (!is_node_kind(s.kind)) {
    switch (s.kind) {
      case TweenKind::kFloat:
        if (auto& a = std::get<FloatAccess>(s.access); a.set) a.set(v.x);
        break;
      case TweenKind::kVec3:
        if (auto& a = std::get<Vec3Access>(s.access); a.set) a.set(glm::vec3(v));
        break;
      case TweenKind::kVec4:
        if (auto& a = std::get<Vec4Access>(s.access); a.set) a.set(v);
        break;
      default:
        break;
    }
    return;
  }
  Node* node = Node::resolve(s.nodes[0]);
  if (!node) return;
  Transform& t = node->transform();
  switch (s.kind) {
    case TweenKind::kPosition:
      t.set_position(glm::vec3(v));
      break;
    case TweenKind::kLocalPosition:
      t.set_local_position(glm::vec3(v));
      break;
    case TweenKind::kLocalAxis: {
      // The position is read afresh and one component replaced, so other changes to the remaining
      // axes are kept.
      glm::vec3 p = t.local_position();
      p[static_cast<int>(s.axis)] = v.x;
      t.set_local_position(p);
      break;
    }
    case TweenKind::kScale:
      t.set_local_scale(glm::vec3(v));
      break;
    case TweenKind::kJump: {
      glm::vec3 p(v);
      // The arcs follow linear time: each hop is a parabola of height `power`.
      const float hop = u * static_cast<float>(s.jumps);
      // With 2 jumps, progress 0.25 gives f = 0.5 and the full height, while 0.5 gives f = 0 and
      // no lift. At progress 1 f is 0 again, so the node lands exactly on the end.
      const float f = hop - std::floor(hop);
      p.y += s.power * 4.f * f * (1.f - f);
      t.set_position(p);
      break;
    }
    default:
      break;
  }
}

// The state changes before on_complete runs, so the callback finds the tween already over and may
// replay an authored one.
void TweenManager::finish(std::uint32_t index) {
  TweenSlot& s = slot(index);
  if (s.authored) {
    s.state = TweenState::kResting;
    s.at_end = true;
    ++s.epoch;
  } else {
    drop(s);  // released at the next update, so the callback below stays intact
  }
  if (s.on_complete) s.on_complete();
}

void TweenManager::complete(std::uint32_t index) {
  TweenSlot& s = slot(index);
  // An authored tween resting at its end is already complete; its callbacks do not run twice.
  if (s.state == TweenState::kResting && s.at_end) return;
  if (target_gone(s)) {
    drop(s);
    return;
  }
  // If this call comes from a callback of the same tween, the new epoch makes the outer step()
  // return instead of finishing it again.
  ++s.epoch;
  s.state = TweenState::kPlaying;
  s.delay_left = 0.f;
  s.backwards = false;
  if (!s.started && !begin(index)) return;
  const std::uint32_t epoch = s.epoch;
  s.cycle = s.loops > 0 ? s.loops - 1 : 0;
  s.time = s.duration;
  apply(s);
  if (s.on_update) {
    s.on_update();
    if (s.epoch != epoch) return;
  }
  finish(index);
}

// Takes a tween made by one of the factories and puts it at rest at its start, where update() does
// not step it until restart_by_id(). Several tweens may share an id, and the calls by id then act
// on all of them.
TweenHandle TweenManager::register_authored(std::string_view id, const Node& owner,
                                            TweenHandle tween) {
  TweenSlot* s = tween.manager_ == this ? live_slot(tween.index_, tween.generation_) : nullptr;
  if (!s) {
    log_warning("authored tween '{}' registered from a handle that is not live; ignored", id);
    return tween;
  }
  bind(*s, owner);
  s->authored = true;
  s->state = TweenState::kResting;
  s->started = false;
  s->at_end = false;
  s->backwards = false;
  s->cycle = 0;
  s->time = 0.f;
  ++s->epoch;
  authored_.push_back({std::string(id), tween.index_, tween.generation_});
  return tween;
}

template <class Fn>
void TweenManager::for_each_authored(std::string_view id, Fn&& fn) {
  // Removes stale entries only in the outermost call, because erasing in a nested one would shift
  // positions under the loop still running outside.
  if (authored_depth_ == 0)
    std::erase_if(authored_, [this](const Authored& a) {
      TweenSlot* s = live_slot(a.index, a.generation);
      if (s && target_gone(*s)) drop(*s);
      return s == nullptr || s->state == TweenState::kDead;
    });
  ++authored_depth_;
  // By position: a callback may register more authored tweens while this runs.
  for (std::size_t i = 0; i < authored_.size(); ++i) {
    if (authored_[i].id != id) continue;
    const std::uint32_t index = authored_[i].index;
    // Resolved again for each entry, since the work on an earlier one may have killed this tween.
    TweenSlot* s = live_slot(index, authored_[i].generation);
    if (!s) continue;
    if (target_gone(*s)) {
      drop(*s);
      continue;
    }
    fn(index, *s);
  }
  --authored_depth_;
}

// Rewinds the matching tweens and plays them with their full delay. On a first play without a
// fixed start, nothing is written yet and begin() reads the start after the delay; later plays
// reuse that value.
int TweenManager::restart_by_id(std::string_view id) {
  int count = 0;
  const std::uint64_t frame = Time::frame_count();
  for_each_authored(id, [&](std::uint32_t, TweenSlot& s) {
    ++count;
    ++s.epoch;
    s.state = TweenState::kPlaying;
    s.backwards = false;
    s.at_end = false;
    s.started = false;
    s.cycle = 0;
    s.time = 0.f;
    s.delay_left = s.delay;
    s.birth_frame = frame;
    s.shown_chars = -1;
    // Back at the start at once, so the delay is spent showing the start value.
    if (s.has_from) apply(s);
  });
  return count;
}

// The count covers all matching tweens, also those with nothing to play back. Time and cycle are
// kept, so a tween caught 0.2 s into its play runs back from there, and one already running
// backwards is not disturbed.
int TweenManager::play_backwards_by_id(std::string_view id) {
  int count = 0;
  const std::uint64_t frame = Time::frame_count();
  for_each_authored(id, [&](std::uint32_t, TweenSlot& s) {
    ++count;
    if (s.backwards && s.state == TweenState::kPlaying) return;
    ++s.epoch;
    s.delay_left = 0.f;
    if (!s.started) {
      // Never left its start (at rest, or still in its delay): nothing to play back.
      s.state = TweenState::kResting;
      return;
    }
    s.state = TweenState::kPlaying;
    s.backwards = true;
    s.at_end = false;
    s.birth_frame = frame;
  });
  return count;
}

// Only the first binding is compared: tweens that move the node, and accessor tweens whose first
// target() was this node. Authored tweens are spared.
void TweenManager::kill_tweens_of(const Node& node) {
  const Node::Id id = node.id();
  for (std::uint32_t index : active_) {
    TweenSlot& s = slot(index);
    if (!s.authored && s.nodes[0] == id) drop(s);
  }
}

void TweenManager::clear() {
  for (std::uint32_t index : active_) {
    TweenSlot& s = slot(index);
    drop(s);
    // During an update the slots are only marked dead, as a callback may be running from one of
    // them and the pass still walks active_; update() releases them afterwards.
    if (!updating_) release(index);
  }
  if (!updating_) active_.clear();
  authored_.clear();
  live_ = 0;
}

}  // namespace gt
