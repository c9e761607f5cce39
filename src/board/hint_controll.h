#pragma once
// The hint and the dead-end warning, both from the level solver on a worker thread.
//
// After every change of the board (a move, an undo, an aid, a new level) the solver checks
// whether the board as it stands can still be solved without aids. When it proves that it
// cannot, the warning comes up at once and the undo and extra-tube buttons pulse; a search
// that runs out of time proves nothing and says nothing, so the warning is never wrong.
// `ShowHint()` (the hint button; a rewarded video, free in the driver) asks for the first move
// of a shortest solution: its two tubes pulse for two seconds, the ball to move bobs up and an
// arc runs from its tube to an arrow over the other (HintArc). An answer about a board that
// has changed since it was asked is thrown away (a paid hint is then asked again for the new
// board). Answers arrive on the main thread, in the frame loop.

#include <memory>
#include <optional>

#include "board/hint_arc.h"
#include "board/solver_worker.h"
#include "platform/core/single_instance.h"
#include "platform/tween/tween_handle.h"

namespace gt {

class AdManager;

class Button;
class GameControll;
class ReturnBallControll;
class Label;

class HintControll : public SingleInstance<HintControll> {
 public:
  static constexpr const char* kDeadEndMessage = "No way out from here: undo or add a tube";

  Button* HintBTN = nullptr;
  /// The warning's label; its panel (the label's parent) is shown while the warning is up.
  Label* DeadEndText = nullptr;
  // Handed in by the scene before the first frame.
  GameControll* game = nullptr;        // the board watched and hinted on
  ReturnBallControll* undo = nullptr;  // its button pulses with the extra tube's at a dead end
  AdManager* ads = nullptr;            // the video a player's hint costs
  /// The driver's test mode: a hint costs nothing, and each frame that asked the solver
  /// something waits for its answer, so stepped frames see what a player would.
  bool test_mode = false;
  /// Seconds the two tubes of a hint pulse.
  float hint_seconds = 2.f;
  /// Time the solver has for the warning's check and for a hint.
  double dead_end_budget = 0.2;
  double hint_budget = 2.0;

  /// The hint button's action.
  void ShowHint();

  struct Shown {
    int32_t from = 0;
    int32_t to = 0;
  };
  /// The hint on show, or nothing.
  const std::optional<Shown>& hint() const { return hint_; }
  /// The arc from the tube to take from to the tube to drop on, shown with the hint.
  const HintArc& arc() const { return arc_; }
  /// Height the ball to move rises by while the hint shows.
  static constexpr float kLift = 0.1f;
  bool dead_end_shown() const;

 protected:
  void on_instance_create() override;
  void on_start() override;
  void on_frame() override;
  void on_instance_destroy() override;

 private:
  void ask_hint();
  void board_changed();
  void answer(const SolverWorker::Answer& a);
  void show_dead_end(bool on);
  void clear_hint();
  static void pulse(Node& node, float scale, int loops, TweenHandle& handle);
  static void stop_pulse(TweenHandle& handle, Node* node);

  std::unique_ptr<SolverWorker> worker_;
  SolverPosition position_;
  uint64_t revision_ = ~uint64_t{0};  // the board revision position_ was read at
  uint64_t session_revision_ = ~uint64_t{0};  // and the session's
  uint64_t serial_ = 0;
  bool hint_wanted_ = false;
  bool asked_ = false;
  std::optional<Shown> hint_;
  double hint_until_ = 0.0;
  TweenHandle hint_pulses_[2];
  Node::Id hint_tubes_[2]{};
  HintArc arc_;
  TweenHandle lift_;
  Node::Id lifted_{};
  glm::vec3 lifted_from_{0.f};
  TweenHandle button_pulses_[2];
  Node::Id pulsed_buttons_[2]{};
};

}  // namespace gt
