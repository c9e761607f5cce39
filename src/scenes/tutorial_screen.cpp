#include "scenes/tutorial_screen.h"

#include <array>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "board/box1_lv1.h"
#include "board/tut_controll.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/ui_builder.h"

namespace gt {
namespace {

glm::mat4 place(glm::vec3 at, glm::vec3 scale = glm::vec3(1.f), float roll_degrees = 0.f) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), at);
  m = glm::rotate(m, glm::radians(roll_degrees), {0.f, 0.f, 1.f});
  return glm::scale(m, scale);
}

// A hand pointing up with its index finger, the other fingers curled and the thumb out: one
// mesh of one material, so the tutorial switches it with its one renderer.
std::shared_ptr<Mesh> make_hand_mesh() {
  auto ball = make_sphere(1.f, 16, 10);
  auto finger = make_capsule(0.042f, 0.2f, 12, 5);
  auto thumb = make_capsule(0.04f, 0.1f, 12, 5);
  auto wrist = make_capsule(0.078f, 0.1f, 14, 5);
  const std::array<MeshPart, 8> parts{{
      {ball, place({0.f, 0.f, 0.f}, {0.125f, 0.135f, 0.08f})},           // palm
      {finger, place({-0.05f, 0.2f, 0.01f})},                          // index, pointing
      {ball, place({0.0f, 0.105f, 0.055f}, glm::vec3(0.05f))},          // curled fingers
      {ball, place({0.055f, 0.09f, 0.05f}, glm::vec3(0.048f))},
      {ball, place({0.1f, 0.065f, 0.04f}, glm::vec3(0.044f))},
      {thumb, place({-0.115f, 0.01f, 0.035f}, glm::vec3(1.f), 38.f)},   // thumb
      {wrist, place({0.f, -0.16f, 0.f})},
      {ball, place({0.f, -0.25f, 0.f}, {0.085f, 0.03f, 0.085f})},       // rounds the cut
  }};
  return combine_meshes("Hand", parts);
}

}  // namespace

void add_tutorial(Scene& scene, Node& canvas, Node& reset_button, glm::vec3 tube_box_center,
                  glm::vec3 tube_box_size) {
  static const std::shared_ptr<Mesh> hand_mesh = make_hand_mesh();
  static const std::shared_ptr<Material> skin =
      Material::create({"Hand", MaterialKind::Lit, {1.f, 0.83f, 0.68f, 1.f}, 0.45f});

  Node& holder = scene.create_node("TutControll");
  TutControll& tut = holder.add<TutControll>();
  tut.ResetBTN = &reset_button;
  tut.Hand = [](Scene& s, Node* parent) -> Node& {
    Node& hand = s.create_node("Hand", parent);
    // The model stands in front of the tube, its fingertip just under the tube's foot at the
    // top of the bob.
    Node& model = s.create_node("Model", &hand);
    model.transform().set_local_position({0.f, 0.354f, 0.34f});
    model.transform().set_local_scale(glm::vec3(1.1f));
    model.transform().set_local_rotation(glm::quat(glm::radians(glm::vec3(-12.f, 0.f, -10.f))));
    model.add<MeshRenderer>(hand_mesh, skin);
    return hand;
  };
  // The target is a little larger than the tube's own collider, the marks a little smaller
  // than the target: a tap over a tube meets the target first, then a mark.
  const glm::vec3 target_size = tube_box_size * glm::vec3(1.2f, 1.f, 1.2f) + glm::vec3(0.f, 0.1f, 0.f);
  const glm::vec3 mark_size = tube_box_size * glm::vec3(1.1f, 1.f, 1.1f) + glm::vec3(0.f, 0.05f, 0.f);
  tut.Box1 = [tube_box_center, target_size, &tut](Scene& s, Node* parent) -> Node& {
    Node& box = s.create_node("Box1", parent);
    auto& c = box.add<BoxCollider>();
    c.set_center(tube_box_center);
    c.set_size(target_size);
    box.add<Box1LV1>().tutorial = &tut;
    return box;
  };
  tut.Box2 = [tube_box_center, mark_size](Scene& s, Node* parent) -> Node& {
    Node& box = s.create_node("Box2", parent);
    auto& c = box.add<BoxCollider>();
    c.set_center(tube_box_center);
    c.set_size(mark_size);
    return box;
  };

  UiBuilder ui(scene);
  tut.TutText1 = &ui.label("TutText1", &canvas, TutControll::kSelectText, 68, {0.f, 0.f}, {1000.f, 110.f});
  tut.TutText2 = &ui.label("TutText2", &canvas, "Sort each colour into its own tube", 56, {0.f, 0.f},
                           {1040.f, 110.f});
  for (Label* l : {tut.TutText1, tut.TutText2}) {
    auto* rect = l->node().get<Rect>();
    rect->set_anchors({0.5f, 1.f}, {0.5f, 1.f});
    rect->set_anchored_position({0.f, -600.f});
    l->node().hide();
  }
}

}  // namespace gt
