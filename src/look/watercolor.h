#pragma once
// Gives the water a colour drawn at random at every level build.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/single_instance.h"

namespace gt {

class Material;

class Watercolor : public SingleInstance<Watercolor> {
 public:
  std::shared_ptr<Material> watermaterial;
  std::vector<glm::vec4> colors;

  void ChangeColor();
};

}  // namespace gt
