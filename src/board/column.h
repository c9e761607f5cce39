#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"

namespace gt {

class Ball;

class Column : public Behaviour {
 public:
  int32_t ID = 0;
  Transform* Spaw = nullptr;       // where a lifted ball of this tube hovers
  Transform* RebornPos = nullptr;  // reference point of the ball slots
  std::vector<Ball*> balls;        // bottom first
  bool _allBallsame = false;       // empty or complete

  void Choise();
  /// The tap rule: lift, put back, drop or refuse.
  void Choiseball();
  /// The completion check.
  void CheckSame();

  /// World position of the middle of the tube (what a tap on the tube aims at).
  glm::vec3 center() const;
  /// Local position of slot `count` for a ball that moved here (count after adding it).
  glm::vec3 moved_slot(std::size_t count) const;
  /// Local position of the ball at `index` placed by a level build.
  glm::vec3 built_slot(std::size_t index) const;

 protected:
  void on_create() override;

 private:
  void lift();
  void put_back(Ball& ball);
  void drop(Ball& ball);
  void refuse(Ball& ball, Column& source);
  bool sound_on() const;
  /// Each ball makes one movement at a time: a new one replaces the one still running.
  static void stop_movement(Ball& ball);
};

}  // namespace gt
