#include "look/watercolor.h"

#include "platform/core/random.h"
#include "platform/render/material.h"

namespace gt {

void Watercolor::ChangeColor() {
  if (!watermaterial || colors.empty()) return;
  int index = Random::range(0, static_cast<int>(colors.size()));
  watermaterial->set_color(colors[static_cast<std::size_t>(index)]);
}

}  // namespace gt
