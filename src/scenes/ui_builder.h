#pragma once
// Small helpers for authoring interface nodes in code: a rect, plus the graphic or widget.

#include <string>

#include <glm/glm.hpp>

namespace gt {

class Label;
class Node;
class Scene;

class UiBuilder {
 public:
  explicit UiBuilder(Scene& scene) : scene_(scene) {}

  /// An empty group that fills its parent (the root of a panel that covers the screen).
  Node& stretch(const std::string& name, Node* parent);
  /// A panel anchored at `anchor` of its parent, `position` from that point, in reference
  /// pixels. With a colour it gets a rounded image; otherwise it is an empty group.
  Node& panel(const std::string& name, Node* parent, glm::vec2 anchor, glm::vec2 position,
              glm::vec2 size, const glm::vec4* color = nullptr);
  Node& panel(const std::string& name, Node* parent, glm::vec2 anchor, glm::vec2 position,
              glm::vec2 size, const glm::vec4& color) {
    return panel(name, parent, anchor, position, size, &color);
  }
  /// A button: a rounded, coloured image that takes presses, with the press effect.
  Node& button(const std::string& name, Node* parent, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, const glm::vec4& color);
  /// A sprite image centred on the parent, ignored by presses.
  Node& icon(const std::string& name, Node* parent, const std::string& sprite, glm::vec2 position,
             glm::vec2 size);
  /// A text label centred on the parent, ignored by presses.
  Label& label(const std::string& name, Node* parent, const std::string& text, int font_size,
               glm::vec2 position, glm::vec2 size);

 private:
  Node& rect_node(const std::string& name, Node* parent, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size);
  Scene& scene_;
};

}  // namespace gt
