#pragma once

#include <cstdint>
#include <vector>

#include "rules/board.h"
#include "platform/core/behaviour.h"

namespace gt {

class Audio;
class Ball;
class GameControll;

/// A tube on the screen: a view of one tube of `GameControll::board`. Taps go to the board's
/// rule; the answer becomes tweens, cues and the completion effect here.
class Column : public Behaviour {
 public:
  int32_t ID = 0;
  Transform* Spaw = nullptr;       // where a lifted ball of this tube hovers
  Transform* RebornPos = nullptr;  // reference point of the ball slots
  std::vector<Ball*> balls;        // bottom first, as the board holds them
  // Handed to every pooled tube by the scene before the first frame.
  GameControll* game = nullptr;  // whose board this tube shows
  Audio* audio = nullptr;        // the tap and completion cues

  void Choise();
  /// The tap rule: lift, put back, drop or refuse.
  void Choiseball();
  /// The completion check.
  void CheckSame();

  /// Shows what a tap on this tube did (also the put-back of an undo).
  void show(const Board::Tap& tap);
  /// Shows a completion check of this tube: the flag, the win check, the completion effect.
  void show_check(const Board::Check& check);
  /// Takes the flag of a check without its effects (a removal's checks: the board's win is
  /// checked once for them all).
  void take_check(const Board::Check& check);
  /// Empty or complete, as the last check of this tube found.
  bool _allBallsame() const { return done_; }
  /// Makes `balls` the board's balls of this tube again.
  void sync();

  /// World position of the middle of the tube (what a tap on the tube aims at).
  glm::vec3 center() const;
  /// Local position of slot `count` for a ball that moved here (count after adding it).
  glm::vec3 moved_slot(std::size_t count) const;
  /// Local position of the ball at `index` placed by a level build.
  glm::vec3 built_slot(std::size_t index) const;

 protected:
  void on_create() override;

 private:
  void lift(const Board::Change& change);
  void put_back(const Board::Change& change);
  void drop(const Board::Change& change);
  void refuse(const Board::Change& change);
  bool sound_on() const;
  /// Each ball makes one movement at a time: a new one replaces the one still running.
  static void stop_movement(Ball& ball);

  bool done_ = false;  // written by take_check() alone
};

}  // namespace gt
