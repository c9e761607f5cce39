#pragma once
// Undo: the move history of the level on the board, the return animation and the undo
// button's label and icons.

#include <cstdint>
#include <vector>

#include "platform/core/single_instance.h"

namespace gt {

class Ball;
class Button;
class Column;

class ReturnBallControll : public SingleInstance<ReturnBallControll> {
 public:
  static constexpr int32_t kAllowance = 5;

  std::vector<Ball*> Ballmove;
  std::vector<Column*> Columnmove;
  int32_t ReturnValue = kAllowance;
  Button* ReturnBTN = nullptr;
  Node* ReturnBTNvideoicon = nullptr;
  Node* ReturnBTNimage = nullptr;

  void AddBallHistory();
  void ResetData();
  /// The undo button's action.
  void Return();

  /// Before the board goes back to the pool: a ball still flying back is parked and its
  /// landing will not touch the next board.
  void abandon_flight();
  /// The ball of an undo that is still in the air, or null.
  Ball* ball_in_flight() const { return flying_; }

 protected:
  void on_start() override;

 private:
  void set_label(int32_t value);
  void show_refilled();
  void land(Ball& ball, Column& tube);

  Ball* flying_ = nullptr;
  std::uint64_t flight_serial_ = 0;
};

}  // namespace gt
