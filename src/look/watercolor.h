#pragma once
// Gives the water a colour drawn at random at every level build.

#include <memory>
#include <span>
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
  /// Replaces the list (a theme's tints) and recolours the water at once with the entry at
  /// the place of the last draw, so a restyle keeps the level's pick. No allocation up to
  /// kMaxColors entries.
  void set_colors(std::span<const glm::vec4> list);
  static constexpr std::size_t kMaxColors = 8;

 protected:
  void on_instance_create() override;

 private:
  std::size_t last_ = 0;
};

}  // namespace gt
