#pragma once
// The rules of the board as a plain value: the tubes and their balls, the lifted ball, the tube
// capacity, each tube's completion flag and the move history. The controllers of the game scene
// hand it each tap and turn its answers into tweens, cues and particles; tests, the autoplay and
// the level tools drive it without an app.
//
// A ball has an id (its build order, 0 upwards) besides its colour, so a view can keep one
// scene object per ball and the history names balls and tubes, never scene objects.
// Nothing allocates after construction, except the history past its reserve.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rules/level.h"

namespace gt {

class Board {
 public:
  /// The tubes of the largest level, the extra tube and one spare.
  static constexpr int kMaxTubes = kMaxLevelTubes + 2;
  /// Places per tube: room above any capacity we play, for an undo that lands on a tube
  /// filled while its ball was in the air.
  static constexpr int kMaxStack = 16;
  static constexpr int kMaxBalls = kMaxTubes * kMaxStack;

  struct Ball {
    int32_t colour = 0;
    int32_t id = -1;
  };

  struct Tube {
    int32_t id = 0;
    int32_t count = 0;
    /// The completion flag as the tube's last completion check left it (empty or complete).
    bool done = false;
    std::array<Ball, kMaxStack> slots{};

    /// Bottom first.
    std::span<const Ball> balls() const { return {slots.data(), static_cast<std::size_t>(count)}; }
    bool empty() const { return count == 0; }
    /// Colour of the top ball, 0 when empty.
    int32_t top_colour() const { return count ? slots[count - 1].colour : 0; }
  };

  /// The ball above the board: taken from tube `from`, it stays that tube's.
  struct Lifted {
    int32_t ball = -1;
    int32_t colour = 0;
    int32_t from = 0;
  };

  /// One recorded move: ball `ball` went from tube `from` onto tube `to`.
  struct Move {
    int32_t ball = -1;
    int32_t from = 0;
    int32_t to = 0;
  };

  /// The completion check of one tube.
  struct Check {
    bool checked = false;    // false: no such tube
    int32_t tube = 0;
    bool done = false;       // empty or complete
    bool complete = false;   // full of one colour: the completion effect plays
    bool win_check = false;  // done while no ball is lifted: the win check runs
    bool won = false;        // the win check found every tube done
  };

  enum class TapKind { nothing, lift, put_back, drop, refuse };

  /// One ball that changed place, and the completion check that followed (none for a drop:
  /// its check runs when the view lands the ball, through `check(to)`).
  struct Change {
    int32_t ball = -1;
    int32_t from = 0;  // the tube the ball left (lift, drop) or was lifted from
    int32_t to = 0;    // the tube it now belongs to
    int32_t slot = 0;  // its index in `to` from the bottom (a lifted ball: where it was)
    Check check;
  };

  struct Tap {
    TapKind kind = TapKind::nothing;
    int32_t tube = 0;  // the tapped tube
    /// lift: the ball lifted from `tube`; put back: it went home to `tube`; drop: it went from
    /// its source onto `tube` (recorded); refuse: it went home to its source.
    Change change;
    /// refuse only: the tapped tube's top ball was lifted in the same tap.
    bool relifted = false;
    Change relift;
  };

  /// An undo: a lifted ball goes home first (`put_back`), then the newest move's ball leaves
  /// the tube it is in and is in the air until `land()` puts it on its source.
  struct Undo {
    bool started = false;  // false: no history, or a return still in the air
    std::optional<Tap> put_back;
    int32_t ball = -1;
    int32_t from = 0;  // the tube it leaves
    int32_t to = 0;    // the tube it returns to
    Check leave_check;  // the check of the tube it left
  };

  struct Landing {
    bool landed = false;
    int32_t ball = -1;
    int32_t tube = 0;
    int32_t slot = 0;
    Check check;
  };

  /// A ball that closed up after a removal: in tube `tube`, from index `from` to `to`.
  struct Shift {
    int32_t ball = -1;
    int32_t tube = 0;
    int32_t from = 0;
    int32_t to = 0;
  };

  struct Removal {
    int32_t colour = 0;
    std::array<int32_t, kMaxBalls> removed{};  // ball ids, lifted and returning balls included
    int32_t removed_count = 0;
    std::array<Shift, kMaxBalls> moved{};
    int32_t moved_count = 0;
    bool lifted_removed = false;
    /// The completion check of every tube, in board order.
    std::array<Check, kMaxTubes> checks{};
    int32_t check_count = 0;
    /// Every tube is done and no ball is lifted.
    bool won = false;

    std::span<const int32_t> removed_balls() const { return {removed.data(), static_cast<std::size_t>(removed_count)}; }
    std::span<const Shift> shifts() const { return {moved.data(), static_cast<std::size_t>(moved_count)}; }
    std::span<const Check> tube_checks() const { return {checks.data(), static_cast<std::size_t>(check_count)}; }
  };

  explicit Board(int32_t capacity = kTubeCapacity);

  /// Empties the board (tubes, lifted and returning ball, history) and sets the capacity
  /// (1..kMaxStack).
  void clear(int32_t capacity);

  /// Appends a tube with the given colours, bottom first, as a level build places it; its
  /// balls get the next ball ids. The tube's flag is clear until its first check. Returns the
  /// first ball id, or -1 when the board has no room (nothing is placed then).
  int32_t place_tube(int32_t id, std::span<const int32_t> colours);
  /// Appends an empty tube numbered tube count + 1; returns its id, or 0 when full.
  int32_t add_tube();

  /// The tap rule on tube `id`: lift, put back, drop or refuse. A drop is recorded.
  Tap tap(int32_t id);
  /// The completion check of tube `id`: sets its flag and runs the win check when it is done
  /// and no ball is lifted.
  Check check(int32_t id);
  /// Every tube's flag is set (the win check's rule; an empty board counts as done).
  bool all_done() const;

  /// Takes back the newest move (see `Undo`). The move leaves the history at once.
  Undo undo();
  /// The ball of an undo comes down on its source tube, which is then checked.
  Landing land();

  /// Removes every ball of colour `c` (the lifted one too) and closes up the stacks; then
  /// checks every tube. The history is forgotten: its moves may name removed balls.
  Removal remove_colour(int32_t c);

  /// The level test check of the board as it stands (a lifted ball is in no tube and is not
  /// counted): tube ids used twice, and colours 1..m whose count in the tubes is neither 0 nor
  /// the capacity. One line per fault.
  std::vector<std::string> faults() const;

  // Read access.
  std::span<const Tube> tubes() const { return {tubes_.data(), static_cast<std::size_t>(tube_count_)}; }
  const Tube* tube(int32_t id) const;
  const std::optional<Lifted>& lifted() const { return lifted_; }
  /// The ball of an undo in the air, and the tube it will land on.
  const std::optional<Move>& returning() const { return returning_; }
  std::span<const Move> history() const { return history_; }
  /// Moves made since the last clear: every drop counts one, every undo started takes one
  /// back. A removal forgets the history but not the count (those moves were made).
  int32_t moves() const { return moves_; }
  int32_t capacity() const { return capacity_; }
  /// Grows with every call that may change the position (a tube's balls, the lifted or
  /// returning ball, the capacity): whoever watches the board compares it, not the position.
  uint64_t revision() const { return revision_; }
  /// Colour of ball `id`, 0 when unknown.
  int32_t colour_of(int32_t ball) const;
  /// Balls placed since the last clear (ball ids run 0..ball_count-1).
  int32_t ball_count() const { return ball_count_; }
  /// Tube `id` holds `capacity` balls of one colour.
  bool complete(int32_t id) const;
  /// Every tube is empty or complete, and no ball is lifted or in the air.
  bool won() const;

 private:
  Tube* find(int32_t id);
  bool full_of_one(const Tube& t) const;
  Change lift(Tube& t);
  Check check(Tube& t);

  std::array<Tube, kMaxTubes> tubes_{};
  int32_t tube_count_ = 0;
  int32_t capacity_ = kTubeCapacity;
  std::array<int32_t, kMaxBalls> colours_{};  // by ball id
  int32_t ball_count_ = 0;
  std::optional<Lifted> lifted_;
  std::optional<Move> returning_;
  std::vector<Move> history_;
  int32_t moves_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace gt
