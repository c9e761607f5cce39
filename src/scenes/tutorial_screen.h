#pragma once
// The tutorial of levels 1 and 2: its controller, its labels and the hand and box templates.

#include <glm/glm.hpp>

namespace gt {

class Node;
class Scene;

/// Builds `TutControll` with the labels `TutText1` and `TutText2` on the game canvas. The box
/// is the tube's own tap collider: the target and the marks enclose it.
void add_tutorial(Scene& scene, Node& canvas, Node& reset_button, glm::vec3 tube_box_center,
                  glm::vec3 tube_box_size);

}  // namespace gt
