#pragma once
// Draws a mesh with a material at its node's world transform.

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace gt {

/// Listed by its scene: the draw list, so no frame walks the tree.
class MeshRenderer : public Listed<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  /// The mesh to draw (null draws nothing).
  void set_mesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  /// This object's own deformed copy of its mesh, drawn in place of the shared one while set
  /// (null: the shared mesh). Objects drawing one shared mesh batch into one call; a working
  /// copy draws on its own.
  const std::shared_ptr<Mesh>& working_mesh() const { return working_mesh_; }
  void set_working_mesh(std::shared_ptr<Mesh> mesh) { working_mesh_ = std::move(mesh); }
  /// What is drawn: the working copy when there is one, else the mesh.
  const std::shared_ptr<Mesh>& drawn_mesh() const { return working_mesh_ ? working_mesh_ : mesh_; }
  const std::shared_ptr<Material>& material() const { return material_; }
  /// The material to draw with (shared, not copied; null draws nothing).
  void set_material(std::shared_ptr<Material> material) { material_ = std::move(material); }

  /// Lower orders draw first within their pass (opaque, then transparent); ties keep the
  /// pass's own order (state grouping for opaque, back to front for transparent).
  int sorting_order() const { return sorting_order_; }
  void set_sorting_order(int order) { sorting_order_ = order; }

  /// The drawn mesh's bounds through the node's current world matrix; empty at the node's
  /// position without a mesh.
  Bounds world_bounds() const;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Mesh> working_mesh_;
  std::shared_ptr<Material> material_;
  int sorting_order_ = 0;
};

}  // namespace gt
