#pragma once
// The board controller of the game scene: builds levels from their assets into `board` and
// into tube and ball objects from the pool, checks for the win and rebuilds the board for the
// next level or a restart.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "rules/board.h"
#include "rules/session.h"
#include "levels/level_asset.h"
#include "platform/core/signal.h"
#include "platform/core/single_instance.h"

namespace gt {

class AdManager;

class Ball;
class Button;
class Column;
class Datacontroll;
class LevelLibrary;
class ObjectPooler;
class ReturnBallControll;
class TutControll;
class Watercolor;

class GameControll : public SingleInstance<GameControll> {
 public:
  /// The levels that builds read; kept here so that `Level` stays valid whatever the asset
  /// folder does meanwhile. Set by the scene (the app's library when left unset).
  std::shared_ptr<const LevelLibrary> levels;
  /// The asset of the level on the board (null while the board is empty); part of `levels`.
  const LevelAsset* Level = nullptr;
  Transform* row1 = nullptr;
  Transform* row2 = nullptr;
  /// The rules and the state of the level on the screen; the tubes and balls are its views.
  Board board;
  /// The level's aids used, undo allowance and removable colours.
  Session session;
  Ball* Ballchoise = nullptr;      // the view of board.lifted()
  Column* Columnchoise = nullptr;  // the tube of the last lift
  int32_t Maxball = kTubeCapacity;
  std::vector<Column*> columnList;
  /// Whether this level's colour removal / extra tube was used (the session's).
  bool _removeballed() const { return session.colour_removed(); }
  bool _addcolumned() const { return session.tube_added(); }
  /// May the player tap the board: no panel that blocks the board is open and no win is being
  /// shown. Derived (update_playing), never set from outside.
  bool _playing = false;
  glm::vec3 LocalPosRow1{0.f};
  int32_t MaxLevel = 0;
  Button* AddcolumnBTN = nullptr;
  /// The water behind the board, coloured anew at every build (set by the scene).
  Watercolor* water = nullptr;
  // Collaborators the scene hands in before the first frame; each must be there.
  ObjectPooler* pool = nullptr;         // the tubes and balls come from it and go back to it
  ReturnBallControll* undo = nullptr;   // undo's allowance and the ball in flight
  Datacontroll* progress = nullptr;     // the level number reached
  TutControll* tutorial = nullptr;      // the first levels' hints
  AdManager* ads = nullptr;             // the videos the aids and restarts ask for
  /// Whether a level that breaks the content rules is built all the same: only where a
  /// developer asked for the level test tools (--dev); in play such data is refused.
  bool build_faulty_levels = false;

  // What the board tells the panels above it; the scene connects them.
  /// How a build ended: a board, no level past the last one, or a level the library refused.
  /// kNoLevels: the level set could not be read at all (no folder, no files, no listing).
  /// kDaily: the daily puzzle's board, in place of the stored level.
  enum class Built { kBoard, kPastLastLevel, kRefused, kNoLevels, kDaily };
  /// After every build, with the level number built (the board's title is "Level N").
  Signal<int32_t, Built> level_built;
  /// The board is won; the level number has moved on (except on a replay).
  Signal<> level_won;

  /// What the last win scored, for its card.
  struct WinResult {
    int32_t level = 0;
    int32_t moves = 0;
    int32_t best = 0;  // the level's proved shortest; 0 when none is proved
    int32_t stars = 0;
    bool aided = false;
    bool replay = false;
  };
  const WinResult& last_win() const { return last_win_; }
  /// The daily puzzle's board is won; the stored level has not moved.
  Signal<> daily_won;
  /// Every level goes back to the first, before the rebuild.
  Signal<> levels_reset;
  /// The removal aid took its balls off the board.
  Signal<> balls_removed;
  /// The level check's report: its title and every fault found (none on a sound board).
  Signal<const std::string&, std::span<const std::string>> level_checked;

  void CreateLevel();
  void instantiateColumn(const glm::vec3& Row1Pos, bool row2active, int32_t row1maxColumn);
  void instantiatetoRow(const ColumnAsset& column, Transform& row);
  void NextLevel();
  void ResetLevel();
  void Runlevel();
  void CheckWin();
  void ResetALlLevel();
  /// Plays won level `number` again over the level reached: built as usual (after the same
  /// advert request as any level change), its win keeps its best stars and moves and pays
  /// nothing; the stored level stays as it is. Refused (false) for a level not yet won.
  bool ReplayLevel(int32_t number);
  /// Back from a replay to the level reached.
  void EndReplay();
  /// The won level being played again, or 0.
  int32_t replaying() const { return replay_level_; }
  /// The level number on the board (the replayed one during a replay).
  int32_t built_level() const { return built_level_; }
  /// Whether a board stands: not past the last level nor where a level could not be read, where
  /// an aid (and the advert it asks for) would have nothing to act on.
  bool has_board() const { return !columnList.empty(); }
  /// From a level that could not be read, on to the next level that can (stored as the level).
  /// False, and nothing changes, when no later level can be read.
  bool SkipUnreadableLevel();

  // The aids, once per level each.
  /// Asks for a rewarded video; its callback grants an empty tube at the end of the last row.
  void AddColumn();
  /// Takes every ball of one colour off the board, chosen at random among the colours that
  /// still stand in a tube that is not complete, and closes the stacks up. Nothing happens
  /// (and the aid stays unused) when there is no such colour.
  void RemoveBall();
  /// The removal table's offer: a rewarded video, then RemoveBall().
  void RemoveBallForVideo();

  // The level test tools.
  /// Checks the board as built and reports every fault found to the report panel.
  void TestLevelRun();
  /// Skips to the next level number and rebuilds.
  void testlv();

  /// Builds `level` (the daily puzzle) in place of the stored level, which stays as it is;
  /// restarts replay it until LeaveDaily(). Nothing happens while a win is being shown.
  void PlayDaily(std::shared_ptr<const LevelAsset> level);
  /// Back to the stored level, at once (no advert: the player did not restart anything).
  void LeaveDaily();
  bool playing_daily() const { return daily_ != nullptr; }
  /// The board on screen has been played on (a move made or an aid used): leaving it for
  /// another board gives that up, as it starts over when it comes back.
  bool board_begun() const { return board.moves() > 0 || _removeballed() || _addcolumned(); }

  /// Whether an open panel blocks the board (the scene connects the panels' table to it).
  void set_board_blocked(bool blocked);

  /// Tube count -> (row 1 capacity, row 2 shown).
  static int32_t row1_capacity(std::size_t tube_count);

  /// The ball object showing board ball `id`, or null.
  Ball* ball_view(int32_t id) const;
  /// The tube object with `ID` == `id` on the board, or null.
  Column* column(int32_t id) const;

 protected:
  void on_instance_create() override;
  void on_start() override;

 private:
  void park(Node& node);
  void update_playing() { _playing = !winning_ && !board_blocked_; }
  bool winning_ = false;
  bool board_blocked_ = false;
  /// The extra-tube callback.
  void grant_column();
  int32_t built_level_ = 0;
  int32_t replay_level_ = 0;
  WinResult last_win_;
  std::shared_ptr<const LevelAsset> daily_;
  std::array<Ball*, Board::kMaxBalls> ball_views_{};  // by board ball id
};

}  // namespace gt
