/*
 * Turns calls on a handle into changes to the manager's slot for that tween. Each call first looks
 * the slot up through live() by index and generation; setters then write the slot's fields
 * directly, while killing, completing and node binding go through TweenManager. Setters return a
 * copy of the handle, stale or not, so a chain can go on without a check.
 */
#include "platform/tween/tween_handle.h"


#include "platform/core/behaviour.h"
#include "platform/core/node.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_slot.h"
#include "platform/log/log.h"

namespace gt {
namespace {

bool takes_float(TweenKind kind) {
  return kind == TweenKind::kFloat || kind == TweenKind::kLocalAxis;
}

bool takes_vec3(TweenKind kind) {
  return kind == TweenKind::kVec3 || kind == TweenKind::kPosition ||
         kind == TweenKind::kLocalPosition || kind == TweenKind::kScale ||
         kind == TweenKind::kJump;
}

}  // namespace

// Every call resolves the slot first: a stale handle changes nothing.
TweenSlot* TweenHandle::live() const {
  return manager_ ? manager_->live_slot(index_, generation_) : nullptr;
}

bool TweenHandle::is_valid() const {
  TweenSlot* s = live();
  // A destroyed target leaves the slot live until the manager's next update drops it, so the
  // targets are checked here too.
  return s && !manager_->target_gone(*s);
}

void TweenHandle::complete() const {
  if (live()) manager_->complete(index_);
}

void TweenHandle::kill() const {
  if (TweenSlot* s = live()) manager_->drop(*s);
}

TweenHandle TweenHandle::ease(Ease ease) const {
  TweenSlot* s = live();
  if (!s) return *this;
  s->ease = ease;
  return *this;
}

TweenHandle TweenHandle::delay(float seconds) const {
  TweenSlot* s = live();
  if (!s) return *this;
  // Negative and NaN delays become 0.
  s->delay = seconds > 0.f ? seconds : 0.f;
  // The countdown is reset only while the tween has yet to start. On a running or resting tween
  // the new delay is just stored, and restart_by_id() picks it up.
  if (s->state == TweenState::kPlaying && !s->started && !s->backwards)
    s->delay_left = s->delay;
  return *this;
}

TweenHandle TweenHandle::loops(int count, LoopType type) const {
  TweenSlot* s = live();
  if (!s) return *this;
  // Zero plays as once and any negative count means endless: 0 gives 1, -3 gives kEndless.
  s->loops = count < 0 ? kEndless : (count == 0 ? 1 : count);
  s->loop_type = type;
  return *this;
}

TweenHandle TweenHandle::unscaled(bool unscaled) const {
  TweenSlot* s = live();
  if (!s) return *this;
  s->unscaled = unscaled;
  return *this;
}

TweenHandle TweenHandle::from(float value) const {
  TweenSlot* s = live();
  if (!s) return *this;
  if (!takes_float(s->kind)) {
    log_warning("tween from(float) on a tween of another value type; ignored");
    return *this;
  }
  // Single-value tweens keep their number in x of the vec4; has_from stops begin() from reading
  // the start over it.
  s->from.x = value;
  s->has_from = true;
  return *this;
}

TweenHandle TweenHandle::from(const glm::vec3& value) const {
  TweenSlot* s = live();
  if (!s) return *this;
  if (!takes_vec3(s->kind)) {
    log_warning("tween from(vec3) on a tween of another value type; ignored");
    return *this;
  }
  s->from = glm::vec4(value, 0.f);
  s->has_from = true;
  return *this;
}

TweenHandle TweenHandle::from(const glm::vec4& value) const {
  TweenSlot* s = live();
  if (!s) return *this;
  if (s->kind != TweenKind::kVec4) {
    log_warning("tween from(vec4) on a tween of another value type; ignored");
    return *this;
  }
  s->from = value;
  s->has_from = true;
  return *this;
}

TweenHandle TweenHandle::target(const Node& node) const {
  TweenSlot* s = live();
  if (!s) return *this;
  manager_->bind(*s, node);
  return *this;
}

TweenHandle TweenHandle::target(const Behaviour& behaviour) const {
  TweenSlot* s = live();
  if (!s) return *this;
  // There is one behaviour field, so a later call replaces the earlier binding, whereas bind()
  // keeps up to two nodes.
  s->behaviour = behaviour.id();
  return *this;
}

TweenHandle TweenHandle::on_start(TweenCallback callback) const {
  TweenSlot* s = live();
  if (!s) return *this;
  s->on_start = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::on_update(TweenCallback callback) const {
  TweenSlot* s = live();
  if (!s) return *this;
  s->on_update = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::on_complete(TweenCallback callback) const {
  TweenSlot* s = live();
  if (!s) return *this;
  s->on_complete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::on_rewind(TweenCallback callback) const {
  TweenSlot* s = live();
  if (!s) return *this;
  s->on_rewind = std::move(callback);
  return *this;
}

}  // namespace gt
