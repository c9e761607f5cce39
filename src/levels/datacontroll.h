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

  /// The stored level number (0 on a fresh install before creation writes 1).
  int32_t Level() const;
  /// Stores the level number; numbers up to 499 also log "level_<n>".
  void set_Level(int32_t value);
  /// The stored level number when it is one (1 or more); otherwise stores 1 and returns it,
  /// with a log line unless the store was simply empty (a fresh install).
  int32_t playable_level();
  /// The stored level won: the next level and the unclaimed reward of this one, in one
  /// transaction.
  void record_win();
  /// The won level whose reward waits for its claim, or 0.
  int32_t unclaimed_reward() const;
  /// The reward on offer is gone (claimed, or left behind by going on).
  void clear_reward();

 protected:
  void on_instance_create() override;
};

}  // namespace gt
