/*
 * Creates nodes in the scene and returns references that callers go on to recolour, hide or wire
 * up. Buttons are built on panels, and panels, icons and labels on one shared rect helper, so a
 * change there moves them all; only the stretched group sets up its own rect. The builder keeps
 * just the scene reference, so a short-lived local one is enough.
 */
#include "scenes/ui_builder.h"

#include "look/button_effect.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"

namespace gt {

Node& UiBuilder::rect_node(const std::string& name, Node* parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size) {
  Node& n = scene_.create_node(name, parent);
  Rect& rect = n.add<Rect>();
  // Both anchors meet in one point, so the size delta is the full size. Anchor (1, 1), position
  // (-150, -345) and width 130 span 85 to 215 pixels in from the parent's right edge.
  rect.set_anchors(anchor, anchor);
  rect.set_pivot({0.5f, 0.5f});
  rect.set_size_delta(size);
  rect.set_anchored_position(position);
  return n;
}

Node& UiBuilder::stretch(const std::string& name, Node* parent) {
  Node& n = scene_.create_node(name, parent);
  Rect& rect = n.add<Rect>();
  rect.set_anchors({0.f, 0.f}, {1.f, 1.f});
  rect.set_size_delta({0.f, 0.f});
  return n;
}

Node& UiBuilder::panel(const std::string& name, Node* parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const glm::vec4* color) {
  Node& n = rect_node(name, parent, anchor, position, size);
  // Without a colour no Image is added, leaving the caller free to add its own.
  if (color) {
    Image& image = n.add<Image>();
    image.set_sprite("rounded");
    image.set_color(*color);
  }
  return n;
}

Node& UiBuilder::button(const std::string& name, Node* parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const glm::vec4& color) {
  Node& n = panel(name, parent, anchor, position, size, &color);
  n.add<Button>();
  // Every button of the game has the press feel; it is added here, where all of them are made.
  n.add<ButtonEffect>();
  return n;
}

Node& UiBuilder::icon(const std::string& name, Node* parent, const std::string& sprite,
                      glm::vec2 position, glm::vec2 size) {
  Node& n = rect_node(name, parent, {0.5f, 0.5f}, position, size);
  Image& image = n.add<Image>();
  image.set_sprite(sprite);
  // Lets a press on a button's icon reach the button beneath.
  image.set_raycast_target(false);
  return n;
}

Label& UiBuilder::label(const std::string& name, Node* parent, const std::string& text,
                        int font_size, glm::vec2 position, glm::vec2 size) {
  Node& n = rect_node(name, parent, {0.5f, 0.5f}, position, size);
  Label& label = n.add<Label>();
  label.set_text(text);
  label.set_font_size(font_size);
  label.set_raycast_target(false);
  return label;
}

}  // namespace gt
