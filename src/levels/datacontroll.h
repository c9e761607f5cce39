#pragma once
// Holds the level number in the preference store; every read and write goes to the store.

#include <cstdint>

#include "platform/core/single_instance.h"

namespace gt {

class Datacontroll : public SingleInstance<Datacontroll> {
 public:
  static constexpr const char* kLevelKey = "jsud";
  /// The number of the won level whose reward is not yet claimed: written with the win (in the
  /// level's own transaction), removed by the claim (in the gold's) or by going on to the next
  /// level, and offered again by the next start while it stands.
  static constexpr const char* kUnclaimedKey = "reward_level";

  /// Per level N: the most stars won ("stars_N", 1..3) and the fewest moves of a win without
  /// aids ("moves_N"). Missing until the level is won.
  static constexpr const char* kStarsKeyPrefix = "stars_";
  static constexpr const char* kMovesKeyPrefix = "moves_";

  /// The stored level number (0 on a fresh install before creation writes 1).
  int32_t Level() const;
  /// Stores the level number; numbers up to 499 also log "level_<n>".
  void set_Level(int32_t value);
  /// The stored level number when it is one (1 or more); otherwise stores 1 and returns it,
  /// with a log line unless the store was simply empty (a fresh install).
  int32_t playable_level();
  /// The stored level won: the next level, the unclaimed reward of this one and its best
  /// stars and moves (see keep_best), in one transaction.
  void record_win(int32_t stars, int32_t moves, bool aided);
  /// A won level played again: only its best stars and moves may change (one transaction);
  /// the level reached and the rewards stay as they are.
  void record_replay(int32_t level, int32_t stars, int32_t moves, bool aided);
  /// The most stars won on `level` (0: never won, or a stored value that is no star count).
  int32_t best_stars(int32_t level) const;
  /// The fewest moves of a win of `level` without aids (0: none).
  int32_t fewest_moves(int32_t level) const;
  /// The won level whose reward waits for its claim, or 0.
  int32_t unclaimed_reward() const;
  /// The reward on offer is gone (claimed, or left behind by going on).
  void clear_reward();

 protected:
  void on_instance_create() override;

 private:
  /// Raises the level's stars and lowers its moves where this win beats them; an aided win's
  /// moves are not compared (the removal shortens a level).
  void keep_best(int32_t level, int32_t stars, int32_t moves, bool aided);
};

}  // namespace gt
