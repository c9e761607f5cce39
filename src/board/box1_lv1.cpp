/*
 * Passes a tutorial tap on to the tube above its node, then moves the hint text and mark on.
 */
#include "board/box1_lv1.h"

#include "board/column.h"
#include "board/game_controll.h"
#include "board/tut_controll.h"
#include "platform/ui/label.h"

namespace gt {

void Box1LV1::Choise() {
  TutControll* tut = tutorial;
  GameControll* game = tut->game;
  // Tested before the hint changes, so a blocked tap leaves the tutorial step as it was.
  if (!game->_playing) return;
  if (tut->TutText1) tut->TutText1->set_text(TutControll::kMoveText);
  if (Column* tube = node().find_in_parents<Column>()) tube->Choiseball();
  tut->switch_off_hints();
  for (Column* tube : game->columnList)
    if (tube->ID == 2 && tube->node().active_in_hierarchy()) tut->mark_target(*tube);
}

}  // namespace gt
