/*
 * Moves coloured balls between tubes held in fixed arrays and answers each action with a value
 * naming the ball that moved and what the tube check found. One tap() lifts a ball and the next
 * puts it back, drops it or refuses it. A drop needs a later check() on its tube, as undo() needs
 * a later land(). Between tubes a ball lives in lifted_ or returning_. all_done() trusts the flags
 * check() stored, while won() looks at the balls afresh.
 */
#include "rules/board.h"

#include <algorithm>

namespace gt {
namespace {
// A long level's moves; recording one never allocates below this.
constexpr std::size_t kHistoryReserve = 1024;
}  // namespace

Board::Board(int32_t capacity) {
  history_.reserve(kHistoryReserve);
  clear(capacity);
}

void Board::clear(int32_t capacity) {
  ++revision_;
  // At least 1, so an empty tube never counts as full of one colour.
  capacity_ = std::clamp(capacity, 1, kMaxStack);
  // Old tubes stay in the array but are out of reach; place_tube() overwrites an entry before it
  // is used again.
  tube_count_ = 0;
  ball_count_ = 0;
  lifted_.reset();
  returning_.reset();
  history_.clear();
  moves_ = 0;
}

int32_t Board::place_tube(int32_t id, std::span<const int32_t> colours) {
  ++revision_;
  if (tube_count_ == kMaxTubes || colours.size() > static_cast<std::size_t>(kMaxStack) ||
      ball_count_ + static_cast<int32_t>(colours.size()) > kMaxBalls)
    return -1;
  Tube& t = tubes_[static_cast<std::size_t>(tube_count_++)];
  t = Tube{};
  t.id = id;
  const int32_t first = ball_count_;
  for (int32_t colour : colours) {
    colours_[static_cast<std::size_t>(ball_count_)] = colour;
    // The id is the running ball count: with 4 balls already placed, a tube of 4 gets ids 4 to 7
    // and the call returns 4.
    t.slots[static_cast<std::size_t>(t.count++)] = Ball{colour, ball_count_++};
  }
  return first;
}

int32_t Board::add_tube() {
  if (tube_count_ == kMaxTubes) return 0;
  // Taken before place_tube() raises the count.
  const int32_t id = tube_count_ + 1;
  place_tube(id, {});
  return id;
}

Board::Tube* Board::find(int32_t id) {
  for (int32_t i = 0; i < tube_count_; ++i)
    if (tubes_[static_cast<std::size_t>(i)].id == id) return &tubes_[static_cast<std::size_t>(i)];
  return nullptr;
}

const Board::Tube* Board::tube(int32_t id) const { return const_cast<Board*>(this)->find(id); }

int32_t Board::colour_of(int32_t ball) const {
  return ball >= 0 && ball < ball_count_ ? colours_[static_cast<std::size_t>(ball)] : 0;
}

bool Board::full_of_one(const Tube& t) const {
  // An overfull tube fails as well: 5 balls of one colour at capacity 4 are not complete.
  if (t.count != capacity_) return false;
  for (const Ball& b : t.balls())
    if (b.colour != t.slots[0].colour) return false;
  return true;
}

bool Board::complete(int32_t id) const {
  const Tube* t = tube(id);
  return t && full_of_one(*t);
}

bool Board::all_done() const {
  for (const Tube& t : tubes())
    if (!t.done) return false;
  return true;
}

bool Board::won() const {
  if (lifted_ || returning_) return false;
  for (const Tube& t : tubes())
    if (!t.empty() && !full_of_one(t)) return false;
  return true;
}

Board::Check Board::check(Tube& t) {
  Check c;
  c.checked = true;
  c.tube = t.id;
  c.complete = full_of_one(t);
  c.done = t.empty() || c.complete;
  // Stored before all_done() reads the flags, or this tube's old flag would decide the win.
  t.done = c.done;
  // The win check comes before the completion effect, and only with no ball lifted.
  if (c.done && !lifted_) {
    c.win_check = true;
    c.won = all_done();
  }
  return c;
}

Board::Check Board::check(int32_t id) {
  Tube* t = find(id);
  return t ? check(*t) : Check{};
}

Board::Change Board::lift(Tube& t) {
  const Ball top = t.slots[static_cast<std::size_t>(--t.count)];
  // Set before the check, so emptying a tube by lifting its last ball cannot win.
  lifted_ = Lifted{top.id, top.colour, t.id};
  Change c{top.id, t.id, t.id, t.count, {}};
  c.check = check(t);
  return c;
}

Board::Tap Board::tap(int32_t id) {
  ++revision_;
  Tap result;
  result.tube = id;
  Tube* t = find(id);
  if (!t) return result;
  if (!lifted_) {
    if (t->empty()) return result;
    result.kind = TapKind::lift;
    result.change = lift(*t);
    return result;
  }
  const Lifted ball = *lifted_;
  if (ball.from == id) {
    result.kind = TapKind::put_back;
    t->slots[static_cast<std::size_t>(t->count)] = Ball{ball.colour, ball.ball};
    result.change = Change{ball.ball, id, id, t->count++, {}};
    // Cleared before the check, so a ball going home can set off the win check.
    lifted_.reset();
    result.change.check = check(*t);
    return result;
  }
  if (t->count < capacity_ && (t->empty() || t->top_colour() == ball.colour)) {
    result.kind = TapKind::drop;
    t->slots[static_cast<std::size_t>(t->count)] = Ball{ball.colour, ball.ball};
    // The target's flag stays as it was: an empty tube marked done is still marked done after this
    // drop, until check() runs on it.
    result.change = Change{ball.ball, ball.from, id, t->count++, {}};
    history_.push_back(Move{ball.ball, ball.from, id});
    ++moves_;
    lifted_.reset();
    return result;
  }
  result.kind = TapKind::refuse;
  Tube* source = find(ball.from);
  // The limit is the array size, not the capacity, because a landing may have filled the source
  // beyond its capacity.
  if (!source || source->count == kMaxStack) {
    // Cannot happen with tubes that only change through these rules; keep the ball lifted.
    result.kind = TapKind::nothing;
    return result;
  }
  source->slots[static_cast<std::size_t>(source->count)] = Ball{ball.colour, ball.ball};
  result.change = Change{ball.ball, ball.from, ball.from, source->count++, {}};
  // Still lifted while its source is checked: no win check here.
  result.change.check = check(*source);
  lifted_.reset();
  if (!t->empty()) {
    result.relifted = true;
    result.relift = lift(*t);
  }
  return result;
}

Board::Undo Board::undo() {
  ++revision_;
  Undo u;
  if (history_.empty() || returning_) return u;
  u.started = true;
  // Tapping the ball's own tube puts it back and records nothing, so the newest move is still last
  // in the history.
  if (lifted_) u.put_back = tap(lifted_->from);
  const Move m = history_.back();
  history_.pop_back();
  moves_ = std::max(0, moves_ - 1);
  u.ball = m.ball;
  u.to = m.from;
  for (int32_t i = 0; i < tube_count_; ++i) {
    Tube& t = tubes_[static_cast<std::size_t>(i)];
    for (int32_t k = t.count; k-- > 0;) {
      if (t.slots[static_cast<std::size_t>(k)].id != m.ball) continue;
      // The ball need not be on top: one dropped while an earlier undo was in the air may lie
      // under the ball that landed since. With 4 balls and the wanted one at index 2, the ball at
      // index 3 slides down to 2.
      std::copy(t.slots.begin() + k + 1, t.slots.begin() + t.count, t.slots.begin() + k);
      --t.count;
      u.from = t.id;
      u.leave_check = check(t);
      returning_ = Move{m.ball, t.id, m.from};
      return u;
    }
  }
  // The ball is in no tube (removed since): the move is gone, nothing flies.
  return u;
}

Board::Landing Board::land() {
  ++revision_;
  Landing l;
  if (!returning_) return l;
  const Move m = *returning_;
  returning_.reset();
  Tube* t = find(m.to);
  if (!t || t->count == kMaxStack) return l;
  // A recorded move carries no colour, so it is looked up by ball id.
  t->slots[static_cast<std::size_t>(t->count)] = Ball{colour_of(m.ball), m.ball};
  l = Landing{true, m.ball, m.to, t->count++, {}};
  l.check = check(*t);
  return l;
}

Board::Removal Board::remove_colour(int32_t c) {
  ++revision_;
  Removal r;
  r.colour = c;
  auto removed = [&r](int32_t ball) { r.removed[static_cast<std::size_t>(r.removed_count++)] = ball; };
  // A lifted or returning ball is in no tube, so the loop over the tubes would miss it.
  if (lifted_ && lifted_->colour == c) {
    removed(lifted_->ball);
    lifted_.reset();
    r.lifted_removed = true;
  }
  if (returning_ && colour_of(returning_->ball) == c) {
    removed(returning_->ball);
    returning_.reset();
  }
  for (int32_t i = 0; i < tube_count_; ++i) {
    Tube& t = tubes_[static_cast<std::size_t>(i)];
    int32_t kept = 0;
    for (int32_t k = 0; k < t.count; ++k) {
      const Ball b = t.slots[static_cast<std::size_t>(k)];
      if (b.colour == c) {
        removed(b.id);
        continue;
      }
      if (k != kept) r.moved[static_cast<std::size_t>(r.moved_count++)] = Shift{b.id, t.id, k, kept};
      // Packs in place; kept never passes k, so no unread ball is overwritten. Removing colour 1
      // from 1 2 1 3 shifts the 2 from index 1 to 0 and the 3 from 3 to 1.
      t.slots[static_cast<std::size_t>(kept++)] = b;
    }
    t.count = kept;
  }
  history_.clear();
  for (int32_t i = 0; i < tube_count_; ++i)
    r.checks[static_cast<std::size_t>(r.check_count++)] = check(tubes_[static_cast<std::size_t>(i)]);
  // Asked once all flags are fresh; a check inside the loop still sees the old flags of later
  // tubes.
  r.won = !lifted_ && all_done();
  return r;
}

std::vector<std::string> Board::faults() const {
  std::vector<std::string> out;
  for (int32_t i = 0; i < tube_count_; ++i) {
    const int32_t id = tubes_[static_cast<std::size_t>(i)].id;
    if (id == 0) continue;  // an unnumbered tube is not a repeat
    int32_t earlier = 0;
    for (int32_t k = 0; k < i; ++k) earlier += tubes_[static_cast<std::size_t>(k)].id == id;
    // Exactly one earlier use, so an id shared by three tubes is reported once, at the second.
    if (earlier == 1) out.push_back("tube id " + std::to_string(id) + " is used by more than one tube");
  }
  int32_t most = 0;
  for (const Tube& t : tubes())
    for (const Ball& b : t.balls()) most = std::max(most, b.colour);
  for (int32_t k = 1; k <= most; ++k) {
    int32_t n = 0;
    for (const Tube& t : tubes())
      for (const Ball& b : t.balls()) n += b.colour == k;
    if (n != 0 && n != capacity_)
      out.push_back("colour " + std::to_string(k) + ": " + std::to_string(n) + " balls, a tube holds " +
                    std::to_string(capacity_));
  }
  return out;
}

}  // namespace gt
