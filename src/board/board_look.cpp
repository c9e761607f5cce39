/*
 * Walks the pool's ball and tube copies and hands each the theme's meshes and materials; a copy
 * without the needed component is skipped.
 */
#include "board/board_look.h"

#include "board/ball.h"
#include "board/object_pooler.h"
#include "look/rubber_effect.h"
#include "look/stylecontroller.h"
#include "platform/core/node.h"
#include "platform/render/mesh_renderer.h"

namespace gt {

void prepare_pooled_balls(ObjectPooler& pool, std::span<const std::shared_ptr<Mesh>> ball_meshes) {
  for (Node* copy : pool.pooled("ball"))
    if (auto* rubber = copy->get<RubberEffect>()) rubber->prepare_meshes(ball_meshes);
}

void dress_pooled_board(ObjectPooler& pool, const Stylecontroller& style) {
  for (Node* copy : pool.pooled("ball")) {
    if (auto* r = copy->get<MeshRenderer>()) r->set_mesh(style._Meshuse);
    // The ID picks the material, so a parked ball wears its last colour until a build sets a new
    // ID.
    if (auto* ball = copy->get<Ball>()) ball->ChangeColor();
  }
  for (Node* copy : pool.pooled("column"))
    if (auto* r = copy->get<MeshRenderer>()) {
      r->set_mesh(style.Columnmeshuse);
      r->set_material(style.ColumnMaterialuse);
    }
}

}  // namespace gt
