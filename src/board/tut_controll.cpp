#include "board/tut_controll.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "board/column.h"
#include "levels/datacontroll.h"
#include "board/game_controll.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/label.h"

namespace gt {

void TutControll::set_hint(Node* copy, bool on) {
  if (!copy) return;
  if (auto* renderer = copy->find_in_children<MeshRenderer>()) renderer->set_enabled(on);
  if (auto* collider = copy->get<BoxCollider>()) collider->set_enabled(on);
}

void TutControll::hint_switch(bool on) {
  if (ResetBTN) ResetBTN->hide();
  set_hint(Handojb, on);
  set_hint(Boxojb1, on);
  set_hint(Boxojb2, on);
}

void TutControll::switch_off_hints() {
  set_hint(Boxojb1, false);
  set_hint(Handojb, false);
  // Every mark, not only the last one made: a mark left on would swallow the taps on its
  // tube for the rest of the level.
  for (const Copy& c : placed_)
    if (c.kind == kBox2) set_hint(c.node, false);
}

void TutControll::level_won() {
  // The bob goes on unseen, as it does after the hand's tube was tapped.
  switch_off_hints();
}

bool TutControll::hand_reach(const Column& tube, Bounds& box) const {
  if (!Handojb) return false;
  const MeshRenderer* model = Handojb->find_in_children<MeshRenderer>();
  if (!model || !model->drawn_mesh()) return false;
  // The model's place under the hand node, which the bob does not move.
  glm::mat4 in_hand(1.f);
  for (const Node* n = &model->node(); n && n != Handojb; n = n->parent()) in_hand = n->transform().local_matrix() * in_hand;
  const Transform& hand = Handojb->transform();
  const glm::mat4 turn = glm::mat4_cast(hand.local_rotation());
  const glm::mat4 size = glm::scale(glm::mat4(1.f), hand.local_scale());
  bool any = false;
  for (float y : {kHandTop, kHandBottom}) {
    const glm::mat4 at = glm::translate(tube.transform().world_matrix(), {0.f, y, 0.f}) * turn * size * in_hand;
    const Bounds b = model->drawn_mesh()->bounds().transformed(at);
    box.min = any ? glm::min(box.min, b.min) : b.min;
    box.max = any ? glm::max(box.max, b.max) : b.max;
    any = true;
  }
  return true;
}

void TutControll::CheckTut(bool replay) {
  // The copies of an earlier board are on tubes that went back to the pool: off they come.
  retire_copies();
  // During a replay the stored level is the one reached, not the one on the board.
  const int32_t level = replay ? 3 : progress->Level();
  Node* reset = ResetBTN;
  switch (level) {
    case 1:
      hint_switch(true);
      level_one_setup();
      break;
    case 2:
      hint_switch(false);
      if (TutText1) TutText1->node().hide();
      if (TutText2) TutText2->node().show();
      break;
    case 3:
      if (Handojb) Handojb->hide();
      if (reset) reset->show();
      if (TutText1) TutText1->node().hide();
      if (TutText2) TutText2->node().hide();
      break;
    default:
      break;
  }
}

void TutControll::level_one_setup() {
  for (Column* tube : game->columnList) {
    if (!tube->node().active_in_hierarchy()) continue;
    if (tube->ID == 1)
      mark_target(*tube);
    else
      Boxojb2 = &copy_on(kBox2, *tube);
  }
  if (TutText1) {
    TutText1->node().show();
    TutText1->set_text(kSelectText);
  }
}

void TutControll::mark_target(Column& tube) {
  // The target and hand just switched off on this same tube serve as the fresh ones, so
  // tapping tube 2 again and again makes no new copies.
  auto on_tube = [&tube](Node* n) { return n && n->parent() == &tube.node(); };
  if (on_tube(Boxojb1)) {
    set_hint(Boxojb1, true);
  } else {
    Boxojb1 = &copy_on(kBox1, tube);
  }
  if (on_tube(Handojb)) {
    TweenManager::main().kill_tweens_of(*Handojb);
    set_hint(Handojb, true);
  } else {
    Handojb = &copy_on(kHand, tube);
  }
  Node& hand = *Handojb;
  hand.transform().set_local_position({0.f, kHandTop, 0.f});
  Tweens::local_move_y(hand, kHandBottom, kBobSeconds).loops(kEndless, LoopType::kYoyo);
}

Node& TutControll::copy_on(Kind kind, Column& tube) {
  Node* n = nullptr;
  if (!spare_[kind].empty()) {
    n = spare_[kind].back();
    spare_[kind].pop_back();
    n->set_parent(&tube.node(), false);
  } else {
    const Template& source = kind == kHand ? Hand : kind == kBox1 ? Box1 : Box2;
    n = source ? &scene().instantiate(source, &tube.node()) : &scene().create_node("Empty", &tube.node());
  }
  n->transform().set_local_position(glm::vec3(0.f));
  n->show();
  set_hint(n, true);
  placed_.push_back({n, kind});
  return *n;
}

void TutControll::retire_copies() {
  for (const Copy& c : placed_) {
    TweenManager::main().kill_tweens_of(*c.node);
    c.node->hide();
    c.node->set_parent(&node(), false);
    spare_[c.kind].push_back(c.node);
  }
  placed_.clear();
  Handojb = Boxojb1 = Boxojb2 = nullptr;
}

}  // namespace gt
