/*
 * Puts one entry of the colour list on the water's material and remembers its index for when the
 * list is replaced.
 */
#include "look/watercolor.h"

#include "platform/core/random.h"
#include "platform/render/material.h"

namespace gt {

void Watercolor::ChangeColor() {
  if (!watermaterial || colors.empty()) return;
  int index = Random::range(0, static_cast<int>(colors.size()));
  last_ = static_cast<std::size_t>(index);
  watermaterial->set_color(colors[last_]);
}

void Watercolor::on_instance_create() { colors.reserve(kMaxColors); }

void Watercolor::set_colors(std::span<const glm::vec4> list) {
  colors.assign(list.begin(), list.end());
  // The new list may be shorter: index 5 with 3 colours wraps to 5 % 3 = 2.
  if (watermaterial && !colors.empty()) watermaterial->set_color(colors[last_ % colors.size()]);
}

}  // namespace gt
