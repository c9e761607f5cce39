#pragma once
// The game plays itself: it asks the level solver for a solution of the board as it stands and
// plays it by real taps on the tubes; after a win it claims the gold and taps the next-level
// control. For demos, soak runs and screenshots.

#include <cstddef>
#include <vector>

#include "platform/core/behaviour.h"
#include "rules/solver.h"

namespace gt {

class GameControll;

class AutoPlayer : public Behaviour {
 public:
  /// Seconds between the two taps of a move, and after a move before the next one.
  float tap_gap = 0.25f;
  float move_gap = 0.5f;
  /// Seconds after a win before the next level is asked for.
  float win_pause = 1.5f;
  /// The board it plays (set when the scene is built).
  GameControll* game = nullptr;

  /// Levels won since the scene started.
  int wins() const { return wins_; }

 protected:
  void on_frame() override;

 private:
  void plan();
  void tap_tube(int id);
  void tap_node(Node& node);

  std::vector<Move> moves_;
  std::size_t next_ = 0;
  bool second_tap_ = false;
  float wait_ = 1.f;
  bool was_playing_ = true;
  int wins_ = 0;
};

struct GameSetup;
/// Adds an AutoPlayer to the game scene of the setup.
void enable_autoplay(GameSetup& setup);

}  // namespace gt
