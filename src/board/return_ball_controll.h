#pragma once
// Undo: the view of the board's move history. It takes moves back through the board, spends
// the session's allowance, runs the return animation and keeps the undo button's label and
// icons.

#include <cstdint>

#include "platform/core/single_instance.h"
#include "rules/session.h"

namespace gt {

class AdManager;

class Ball;
class Button;
class Column;
class GameControll;
class ObjectPooler;

class ReturnBallControll : public SingleInstance<ReturnBallControll> {
 public:
  static constexpr int32_t kAllowance = Session::kUndoAllowance;

  /// Moves left to take back before a video refills the allowance (the session's).
  int32_t ReturnValue() const;
  Button* ReturnBTN = nullptr;
  Node* ReturnBTNvideoicon = nullptr;
  Node* ReturnBTNimage = nullptr;
  // Handed in by the scene before the first frame.
  GameControll* game = nullptr;  // the board whose moves are taken back
  ObjectPooler* pool = nullptr;  // where a ball in flight is parked
  AdManager* ads = nullptr;      // the video that refills the allowance

  /// Refills the allowance and shows it.
  void ResetData();
  /// Shows the allowance as the session holds it: the count, or the video mark at none.
  void show_allowance();
  /// The undo button's action.
  void Return();

  /// Before the board goes back to the pool: a ball still flying back is parked and its
  /// landing will not touch the next board.
  void abandon_flight();
  /// The ball of an undo that is still in the air, or null.
  Ball* ball_in_flight() const;

 private:
  void set_label(int32_t value);
  void land(int32_t ball);
};

}  // namespace gt
