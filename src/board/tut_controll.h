#pragma once
// The tutorial of levels 1 and 2: on level 1 a bobbing hand and a tap target lead the first lift
// (tube 1) and drop (tube 2) while the other tubes are covered by marks; level 2 shows a hint;
// level 3 clears it away. The restart button is hidden on levels 1 and 2. A replay of a solved
// level teaches nothing: it clears as level 3 does, and the level reached teaches again after it.
//
// The copies of the hand, the target and the marks sit on the tubes they mark. They are the
// tutorial's own: at every level build they are taken off the tubes (which went back to the
// pool) and kept for reuse, so none of them can catch a tap on a later board.

#include <array>
#include <vector>

#include "platform/core/single_instance.h"
#include "platform/core/template.h"
#include "platform/render/bounds.h"

namespace gt {

class Column;
class Datacontroll;
class GameControll;
class Label;

class TutControll : public SingleInstance<TutControll> {
 public:
  static constexpr float kHandTop = -0.732f;
  static constexpr float kHandBottom = -0.9f;
  static constexpr float kBobSeconds = 1.f;
  static constexpr const char* kSelectText = "Click To Select Ball";
  static constexpr const char* kMoveText = "Click To Move Ball";

  Template Hand;  // the pointing hand; its first mesh renderer is what the switches turn off
  Template Box1;  // the tap target: a box collider and a Box1LV1
  Template Box2;  // the mark on every other tube of level 1: a box collider
  Label* TutText1 = nullptr;
  Label* TutText2 = nullptr;
  Node* Handojb = nullptr;
  Node* Boxojb1 = nullptr;
  Node* Boxojb2 = nullptr;
  /// The restart button of the game screen: hidden while the first levels teach (set by the scene).
  Node* ResetBTN = nullptr;
  // Handed in by the scene before the first frame.
  GameControll* game = nullptr;     // the board whose tubes it marks
  Datacontroll* progress = nullptr;  // the level number decides the lesson

  /// Called by the level build once the tubes are shown and before the level label is set;
  /// `replay` when the board is a solved level played again.
  void CheckTut(bool replay);

  /// Switches off the last hand and target, and every mark.
  void switch_off_hints();
  /// Puts a fresh target and bobbing hand on the tube (recorded as the last ones).
  void mark_target(Column& tube);
  /// The level is won: the hand, the target and the marks are switched off, so nothing points
  /// under the victory card.
  void level_won();
  /// The world box the hand would take on `tube` over its whole bob, while this board has a
  /// hand (level 1, won or not); false otherwise. The same at every moment of the bob, so the
  /// camera can keep it in view without refitting as the hand moves.
  bool hand_reach(const Column& tube, Bounds& box) const;

 private:
  enum Kind : std::size_t { kHand, kBox1, kBox2, kKinds };
  void hint_switch(bool on);
  void level_one_setup();
  Node& copy_on(Kind kind, Column& tube);
  /// Takes every copy off its tube and keeps it, hidden, for the next level 1.
  void retire_copies();
  static void set_hint(Node* copy, bool on);

  struct Copy {
    Node* node;
    Kind kind;
  };
  std::vector<Copy> placed_;
  std::array<std::vector<Node*>, kKinds> spare_;
};

}  // namespace gt
