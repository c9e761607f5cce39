/*
 * Keeps the player's progress as integers in the preference store: the level reached, the won
 * level with an open reward, and the best result per level. Getters read the store again at each
 * call and turn senseless values into 0 or level 1. Wins and replays each open one transaction and
 * leave it to keep_best whether a record changes. Creation runs playable_level, so a bad or
 * missing level number is replaced before play needs one.
 */
#include "levels/datacontroll.h"

#include <algorithm>
#include <string>

#include "platform/analytics/analytics_service.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "rules/stars.h"

namespace gt {

int32_t Datacontroll::Level() const { return Preferences::main().get_int(kLevelKey, 0); }

void Datacontroll::set_Level(int32_t value) {
  // A store that cannot be written says so again at every level change.
  Preferences::main().report_failures_again();
  Preferences::main().set_int(kLevelKey, value);
  if (value <= 499) {
    AnalyticsService::main().log_event("level_" + std::to_string(value), "level", 1);
  }
}

int32_t Datacontroll::playable_level() {
  Preferences& store = Preferences::main();
  const int32_t level = store.get_int(kLevelKey, 0);
  if (level >= 1) return level;
  // A fresh install reads nothing; anything else stored is not a level the game can build.
  if (store.has_key(kLevelKey))
    log_warning("Stored level \"{}\" holds {}, not a level number; starting again at level 1",
                kLevelKey, store.describe(kLevelKey));
  // Written after the warning, which must still describe the bad value and not the new 1.
  set_Level(1);
  return 1;
}

void Datacontroll::record_win(int32_t stars, int32_t moves, bool aided) {
  Preferences::Together together(Preferences::main());
  // Read before set_Level moves on: with 12 stored, 13 becomes the level, while the reward and the
  // records go to 12.
  const int32_t won = Level();
  set_Level(won + 1);
  // There is one slot, so a reward still open from an earlier win is replaced.
  Preferences::main().set_int(kUnclaimedKey, won);
  keep_best(won, stars, moves, aided);
}

void Datacontroll::record_replay(int32_t level, int32_t stars, int32_t moves, bool aided) {
  Preferences::Together together(Preferences::main());
  keep_best(level, stars, moves, aided);
}

namespace {
std::string key_of(const char* prefix, int32_t level) { return prefix + std::to_string(level); }
}  // namespace

int32_t Datacontroll::best_stars(int32_t level) const {
  const int32_t stars = Preferences::main().get_int(key_of(kStarsKeyPrefix, level), 0);
  // A stored 7 reads as 0 rather than 3, so the next win can replace it.
  return stars >= 1 && stars <= kMaxStars ? stars : 0;
}

int32_t Datacontroll::fewest_moves(int32_t level) const {
  return std::max(0, Preferences::main().get_int(key_of(kMovesKeyPrefix, level), 0));
}

void Datacontroll::keep_best(int32_t level, int32_t stars, int32_t moves, bool aided) {
  if (level < 1) return;
  Preferences& store = Preferences::main();
  // A count of 5 is stored as 3, since best_stars would read a stored 5 back as 0.
  if (stars > best_stars(level)) store.set_int(key_of(kStarsKeyPrefix, level), std::clamp(stars, 1, kMaxStars));
  // Zero means no record and needs its own test, as no move count is below it. After 20, a win in
  // 25 changes nothing and one in 18 is stored.
  if (const int32_t fewest = fewest_moves(level); !aided && moves > 0 && (fewest == 0 || moves < fewest))
    store.set_int(key_of(kMovesKeyPrefix, level), moves);
}

int32_t Datacontroll::unclaimed_reward() const {
  return std::max(0, Preferences::main().get_int(kUnclaimedKey, 0));
}

void Datacontroll::clear_reward() { Preferences::main().delete_key(kUnclaimedKey); }

void Datacontroll::on_instance_create() { playable_level(); }

}  // namespace gt
