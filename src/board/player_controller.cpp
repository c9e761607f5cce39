/*
 * Casts a ray from the camera through the point of a new press and passes the tap to the first
 * object hit. Holding the pointer down does nothing more.
 */
#include "board/player_controller.h"

#include "board/ball.h"
#include "board/box1_lv1.h"
#include "board/column.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace gt {

void PlayerController::on_frame() {
  const Pointer& pointer = Input::main().pointer();
  if (!pointer.pressed_this_frame) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  const Ray ray = camera->screen_point_to_ray(pointer.position, Screen::size());
  SceneManager* scenes = SceneManager::main();
  // Without a scene manager, only this node's own scene is searched.
  auto hit = scenes ? Physics::raycast(scenes->loaded(), ray, kRayLength) : Physics::raycast(scene(), ray, kRayLength);
  if (!hit) return;
  // The object hit itself, not its parents.
  Node& target = *hit->node;
  // One press reaches at most one component, and Ball is tried before Column.
  if (Ball* ball = target.get<Ball>())
    ball->Choise();
  else if (Column* tube = target.get<Column>())
    tube->Choise();
  else if (Box1LV1* tutorial_target = target.get<Box1LV1>())
    tutorial_target->Choise();
}

}  // namespace gt
