#pragma once
// What a theme puts on the board, made once: its ball materials by colour id, its ball and
// tube meshes, its glass and its water tints. Switching themes only hands these out.

#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "look/theme.h"

namespace gt {

class Material;
class Mesh;

/// The board's sizes the meshes are made for, in world units.
struct BoardGeometry {
  float ball_radius = 0.125f;
  float tube_radius = 0.165f;
  float tube_height = 1.25f;
};

class ThemeLook {
 public:
  ThemeLook(const Theme& theme, const BoardGeometry& board);

  const Theme& theme() const { return *theme_; }
  /// Entry i is the material of colour id i; entry 0 is never shown.
  const std::vector<std::shared_ptr<Material>>& balls() const { return balls_; }
  const std::shared_ptr<Mesh>& ball_mesh() const { return ball_mesh_; }
  const std::shared_ptr<Mesh>& tube_mesh() const { return tube_mesh_; }
  const std::shared_ptr<Material>& glass() const { return glass_; }
  std::span<const glm::vec4> water() const { return theme_->water; }

  /// Every theme's look in shop order, made on the first call for the process's life (so
  /// every load of the game scene shares them). Later calls ignore `board`. Looks of one ball
  /// shape share one ball mesh, and looks of one tube style one tube mesh.
  static std::span<const ThemeLook> all(const BoardGeometry& board = {});

 private:
  const Theme* theme_;
  std::vector<std::shared_ptr<Material>> balls_;
  std::shared_ptr<Mesh> ball_mesh_;
  std::shared_ptr<Mesh> tube_mesh_;
  std::shared_ptr<Material> glass_;
};

}  // namespace gt
