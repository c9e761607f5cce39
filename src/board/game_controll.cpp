#include "board/game_controll.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "board/ball.h"
#include "board/column.h"
#include "levels/datacontroll.h"
#include "board/layout3d.h"
#include "levels/level_library.h"
#include "board/object_pooler.h"
#include "board/return_ball_controll.h"
#include "board/tut_controll.h"
#include "look/watercolor.h"
#include "platform/analytics/analytics_service.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "services/ad_manager.h"
#include "rules/stars.h"

namespace gt {
namespace {
const glm::quat kNoRotation{1.f, 0.f, 0.f, 0.f};
}

int32_t GameControll::row1_capacity(std::size_t n) {
  if (n <= 4) return 4;
  if (n == 5) return 3;
  if (n <= 8) return 4;
  if (n <= 10) return 5;
  return 6;
}

void GameControll::on_instance_create() {
  if (row1) LocalPosRow1 = row1->local_position();
}

void GameControll::on_start() {
  columnList.clear();
  columnList.reserve(32);  // the board is rebuilt on frames of play without allocating
  CreateLevel();
  // A win whose reward was not claimed before the game ended: its card comes back, and the
  // board under it waits as after any win (played there, it could win again and overwrite
  // the reward on offer).
  if (const int32_t won = progress->unclaimed_reward(); won > 0) {
    // Its card shows what the level's best is now; the win's own count went with the run.
    const LevelAsset* level = levels ? levels->find(won, Maxball) : nullptr;
    last_win_ = WinResult{won, progress->fewest_moves(won), level ? level->best : 0, progress->best_stars(won),
                          false, false};
    winning_ = true;
    update_playing();
    level_won();
  }
}

void GameControll::set_board_blocked(bool blocked) {
  board_blocked_ = blocked;
  update_playing();
}

void GameControll::park(Node& n) {
  n.set_parent(&pool->node());
}

Ball* GameControll::ball_view(int32_t id) const {
  return id >= 0 && id < Board::kMaxBalls ? ball_views_[static_cast<std::size_t>(id)] : nullptr;
}

Column* GameControll::column(int32_t id) const {
  for (Column* c : columnList)
    if (c->ID == id) return c;
  return nullptr;
}

void GameControll::CreateLevel() {
  if (AddcolumnBTN) AddcolumnBTN->set_interactable(true);
  winning_ = false;
  update_playing();
  if (Ballchoise) {
    park(Ballchoise->node());
    Ballchoise = nullptr;
  }
  // A new level: its aids unused, a full undo allowance, an empty board and no history.
  session.start();
  undo->show_allowance();
  columnList.clear();
  board.clear(Maxball);
  ball_views_.fill(nullptr);

  if (!levels) levels = LevelLibrary::shared();
  const int32_t number = replay_level_ > 0 ? replay_level_ : progress->playable_level();
  built_level_ = number;
  Built built = Built::kBoard;
  if (daily_) {
    // The stored level waits under the daily board; the tutorial's marks belong to it.
    Level = daily_.get();
    built = Built::kDaily;
    const std::size_t n = Level->column.size();
    glm::vec3 row1_pos = LocalPosRow1;
    if (n <= 4) row1_pos.y = 0.f;
    instantiateColumn(row1_pos, n > 4, row1_capacity(n));
  } else if (MaxLevel <= 0) {
    // A folder that is missing, empty or cannot be listed is no end of the levels: the stored
    // level stays as it is for when they can be read again, and nothing offers a reset.
    Level = nullptr;
    built = Built::kNoLevels;
    log_error("no level could be read from {}: no board to build; level {} stays stored",
              (LevelLibrary::main().root() / "Level").string(), number);
    if (AddcolumnBTN) AddcolumnBTN->set_interactable(false);
  } else if (number > MaxLevel && levels->listed()) {
    Level = nullptr;
    built = Built::kPastLastLevel;
    log_info("level {} is past the last level ({}) in {}: no board to build", number, MaxLevel,
             (LevelLibrary::main().root() / "Level").string());
    // No board: no aid to use and nothing to win.
    if (AddcolumnBTN) AddcolumnBTN->set_interactable(false);
  } else if ((Level = levels->find(number, Maxball, build_faulty_levels))) {
    const std::size_t n = Level->column.size();
    glm::vec3 row1_pos = LocalPosRow1;
    if (n <= 4) row1_pos.y = 0.f;
    instantiateColumn(row1_pos, n > 4, row1_capacity(n));
    tutorial->CheckTut(replay_level_ > 0);
  } else {
    // The library has logged why; the board stays empty and the game keeps running.
    built = Built::kRefused;
    if (row2) row2->node().hide();
    if (AddcolumnBTN) AddcolumnBTN->set_interactable(false);
  }
  if (water) water->ChangeColor();
  level_built(number, built);
}

void GameControll::instantiateColumn(const glm::vec3& Row1Pos, bool row2active,
                                     int32_t row1maxColumn) {
  if (!row1 || !row2) return;
  row1->set_local_position(Row1Pos);
  row2->node().set_active(row2active);
  if (!Level) return;
  for (const ColumnAsset& column : Level->column)
    instantiatetoRow(column, column.ID > row1maxColumn ? *row2 : *row1);
}

void GameControll::instantiatetoRow(const ColumnAsset& asset, Transform& row) {
  Node* tube_node = pool->SpawnFromPool("column", row.position(), kNoRotation);
  Column* tube = tube_node ? tube_node->get<Column>() : nullptr;
  if (!tube) return;
  tube_node->set_parent(&row.node());
  tube_node->transform().set_local_position(glm::vec3(0.f));
  tube->ID = asset.ID;
  columnList.push_back(tube);

  std::array<int32_t, Board::kMaxStack> colours{};
  const std::size_t n = std::min(asset.balls.size(), colours.size());
  for (std::size_t i = 0; i < n; ++i) colours[i] = asset.balls[i].ID;
  const int32_t first = board.place_tube(asset.ID, std::span<const int32_t>(colours.data(), n));
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 at = tube->RebornPos ? tube->RebornPos->position() : tube_node->transform().position();
    Node* ball_node = pool->SpawnFromPool("ball", at, kNoRotation);
    Ball* ball = ball_node ? ball_node->get<Ball>() : nullptr;
    if (!ball) continue;
    // Whole, whatever it was doing (a removed ball may still be shrinking out).
    TweenManager::main().kill_tweens_of(*ball_node);
    ball_node->transform().set_local_scale(glm::vec3(1.f));
    ball_node->set_parent(tube_node);
    ball_node->transform().set_local_position(tube->built_slot(i));
    if (first >= 0) ball_views_[static_cast<std::size_t>(first) + i] = ball;
    ball->ID = asset.balls[i].ID;
    ball->IDcolumn = tube->ID;
    ball->ChangeColor();
  }
  tube->sync();
  tube->CheckSame();
  if (auto* layout = row.node().get<Layout3d>()) layout->SortLayout();
}

void GameControll::CheckWin() {
  // A board that was never built (past the last level, a refused level) is not won by an aid.
  if (!Level || !board.all_done()) return;
  winning_ = true;
  update_playing();
  if (daily_) {
    daily_won();
    return;
  }
  tutorial->level_won();
  const bool aided = session.tube_added() || session.colour_removed();
  const int32_t moves = board.moves();
  last_win_ = WinResult{built_level_, moves, Level->best, stars_for(moves, Level->best, aided), aided,
                        replay_level_ > 0};
  // The level, the reward it earned and its stars are one write: a kill can lose none alone.
  if (replay_level_ > 0) progress->record_replay(replay_level_, last_win_.stars, moves, aided);
  else progress->record_win(last_win_.stars, moves, aided);
  level_won();
}


void GameControll::ResetLevel() {
  if (ads)
    ads->ShowInterstitialAd([self = Ref<GameControll>(this)] {
      // The advert policy outlives the scene: the board may be gone when the advert closes.
      if (GameControll* game = self.get()) game->Runlevel();
    });
  else
    Runlevel();
}

bool GameControll::ReplayLevel(int32_t number) {
  // Only a level behind the one reached, and never over a win whose reward is still on offer.
  if (number < 1 || number >= progress->Level() || number > MaxLevel || progress->unclaimed_reward() > 0)
    return false;
  replay_level_ = number;
  daily_.reset();
  ResetLevel();
  return true;
}

void GameControll::EndReplay() {
  if (replay_level_ == 0) return;
  replay_level_ = 0;
  ResetLevel();
}

void GameControll::NextLevel() {
  replay_level_ = 0;
  // A store that refused writes is tried again at each level, with all it held meanwhile.
  Preferences::main().report_failures_again();
  // Going on leaves the reward behind, claimed or not.
  progress->clear_reward();
  ResetLevel();
}

void GameControll::Runlevel() {
  // Nothing of the old board may move once it is back in the pool.
  undo->abandon_flight();
  if (Ballchoise) {
    TweenManager::main().kill_tweens_of(Ballchoise->node());
    park(Ballchoise->node());
    Ballchoise->node().hide();
    Ballchoise = nullptr;
  }
  for (Column* tube : columnList) {
    for (Ball* ball : tube->balls) {
      TweenManager::main().kill_tweens_of(ball->node());
      park(ball->node());
      ball->node().hide();
    }
    tube->balls.clear();
    park(tube->node());
    tube->node().hide();
  }
  CreateLevel();
}

void GameControll::PlayDaily(std::shared_ptr<const LevelAsset> level) {
  if (winning_ || !level) return;
  replay_level_ = 0;  // the daily board takes the place of a replay, and leads back to the level
  daily_ = std::move(level);
  Runlevel();
}

void GameControll::LeaveDaily() {
  if (!daily_) return;
  daily_.reset();
  Runlevel();
}

void GameControll::ResetALlLevel() {
  replay_level_ = 0;
  levels_reset();
  daily_.reset();
  progress->set_Level(1);
  ResetLevel();
}

bool GameControll::SkipUnreadableLevel() {
  if (Level || !levels) return false;  // a board stands: nothing to skip
  if (replay_level_ > 0) {
    // A replayed level that cannot be read: back to the level reached, which stays as it is.
    EndReplay();
    return true;
  }
  for (int32_t n = built_level_ + 1; n <= MaxLevel; ++n) {
    if (!levels->find(n, Maxball, build_faulty_levels)) continue;
    progress->set_Level(n);
    Runlevel();
    return true;
  }
  return false;
}

void GameControll::AddColumn() {
  if (!ads) return;
  // The callback's flag is not read: with no advert at all the tube is granted all the same.
  ads->ShowRewardVideo([self = Ref<GameControll>(this)](bool) {
    if (GameControll* game = self.get()) game->grant_column();
  });
}

namespace {
constexpr float kRiseFrom = 0.05f;
constexpr float kRiseSeconds = 0.35f;
constexpr float kShrinkSeconds = 0.2f;
}  // namespace

void GameControll::grant_column() {
  if (session.tube_added() || !Level) return;
  Transform* row = row2 && row2->node().active_in_hierarchy() ? row2 : row1;
  if (!row) return;
  const int32_t id = board.add_tube();
  if (id == 0) return;
  Node* tube_node = pool->SpawnFromPool("column", row->position(), kNoRotation);
  Column* tube = tube_node ? tube_node->get<Column>() : nullptr;
  if (!tube) return;
  tube_node->set_parent(&row->node(), true);
  tube->ID = id;
  tube->sync();
  tube->CheckSame();
  columnList.push_back(tube);
  if (auto* layout = row->node().get<Layout3d>()) layout->SortLayout();
  // It rises into place from its foot, in front of the player (the grant comes as the video
  // closes). Its scale, not its place, moves: the board's fitted view stays still.
  tube_node->transform().set_local_scale({1.f, kRiseFrom, 1.f});
  TweenManager::main().scale(*tube_node, glm::vec3(1.f), kRiseSeconds).ease(Ease::kOutBack);
  if (AddcolumnBTN) AddcolumnBTN->set_interactable(false);
  session.use_extra_tube();
  // The level played: on a replay, the replayed one.
  const int32_t level = replay_level_ > 0 ? replay_level_ : progress->Level();
  AnalyticsService::main().log_event("AddColumn_" + std::to_string(level), "Button", 1);
}

void GameControll::RemoveBallForVideo() {
  std::array<int32_t, kBallPaletteSize + 1> colours{};
  // Nothing to remove: no video is asked for.
  if (session.colour_removed() || Session::removable_colours(board, colours) == 0 || !ads) return;
  ads->ShowRewardVideo([self = Ref<GameControll>(this)](bool) {
    if (GameControll* game = self.get()) game->RemoveBall();
  });
}

void GameControll::RemoveBall() {
  if (session.colour_removed()) return;
  std::array<int32_t, kBallPaletteSize + 1> colours{};
  const int32_t choices = Session::removable_colours(board, colours);
  if (choices == 0) return;
  const int32_t colour = colours[static_cast<std::size_t>(Random::range(0, choices))];

  const Board::Removal removal = board.remove_colour(colour);
  // The removed balls shrink out where they stand, then go back to the pool; a ball the pool
  // hands to a new build before that has its shrink stopped there (see instantiatetoRow).
  for (int32_t id : removal.removed_balls()) {
    Ball* ball = ball_view(id);
    if (!ball) continue;
    TweenManager::main().kill_tweens_of(ball->node());
    if (ball == Ballchoise) Ballchoise = nullptr;
    Node* holder = ball->node().parent();
    TweenManager::main().scale(ball->node(), glm::vec3(0.f), kShrinkSeconds).ease(Ease::kInQuad)
        .on_complete([self = Ref<GameControll>(this), node = ball->node().id(), holder] {
          Node* n = Node::resolve(node);
          GameControll* game = self.get();
          if (!n || !game || n->parent() != holder) return;
          game->park(*n);
          n->hide();
          n->transform().set_local_scale(glm::vec3(1.f));
        });
  }
  // The balls above a removed one drop onto the slots they now hold, once it has gone.
  for (const Board::Shift& shift : removal.shifts()) {
    Ball* ball = ball_view(shift.ball);
    Column* tube = column(shift.tube);
    if (!ball || !tube) continue;
    TweenManager::main().kill_tweens_of(ball->node());
    ball->node().set_parent(&tube->node(), true);
    TweenManager::main()
        .local_move(ball->node(), tube->moved_slot(static_cast<std::size_t>(shift.to) + 1), 0.25f)
        .delay(kShrinkSeconds)
        .ease(Ease::kOutBounce);
  }
  // A removal takes balls away and fills no tube: no tube's completion effect plays, and the
  // win is checked once for the whole board.
  for (const Board::Check& check : removal.tube_checks()) {
    if (Column* tube = column(check.tube)) {
      tube->sync();
      tube->take_check(check);
    }
  }
  session.use_colour_removal();
  balls_removed();
  // The board forgot its history with the removed balls; the allowance starts afresh.
  undo->ResetData();
  if (removal.won) CheckWin();
}

void GameControll::TestLevelRun() {
  if (!level_checked.connected()) return;
  const std::vector<std::string> faults = board.faults();
  level_checked("Level " + std::to_string(built_level_) + " check", faults);
}

void GameControll::testlv() {
  const int32_t level = progress->Level();
  if (level == std::numeric_limits<int32_t>::max()) {
    log_warning("level test tools: level {} is the last level number; there is no next", level);
    return;
  }
  replay_level_ = 0;
  progress->set_Level(level + 1);
  daily_.reset();
  ResetLevel();
}

}  // namespace gt
