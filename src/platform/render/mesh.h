#pragma once
// Triangle mesh data shared by renderers: vertices, indices, local bounds and change counters.
// Pure CPU data; the GL backend keeps its own buffers and re-uploads when a counter moves.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"

namespace gt {

struct Vertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec2 uv{0.f};
};

class Mesh {
 public:
  Mesh();
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  /// A copy with its own identity (a fresh uid and counters) and its own vertices, e.g. a
  /// per-object working copy that is deformed while the original stays as authored. The
  /// indices are shared with the original until either gets new geometry.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  /// Unique for the life of the process; the GL backend keys its buffers by it.
  std::uint64_t uid() const { return uid_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return *indices_; }
  std::size_t vertex_count() const { return vertices_.size(); }
  std::size_t triangle_count() const { return indices_->size() / 3; }

  /// Replaces vertices and indices. Indices past the vertex count are dropped with their
  /// triangle so a bad mesh never reads out of range on the GPU.
  void set_geometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  /// Takes the vertices, indices and bounds of `other` in place of its own, keeping its identity
  /// and dynamic flag: the vertices go into its own storage (no allocation while it has room,
  /// see reserve_vertices()), the indices are shared. Bumps both versions.
  void copy_geometry(const Mesh& other);
  /// Room for `count` vertices, so copy_geometry() of a mesh that size allocates nothing.
  void reserve_vertices(std::size_t count) { vertices_.reserve(count); }
  /// Rewrites vertex positions in place (normals and uvs stay). `positions` must hold exactly
  /// vertex_count() entries, otherwise nothing changes and false is returned. No allocation.
  bool set_positions(std::span<const glm::vec3> positions);
  /// Copies the vertex positions into `out` (resized to vertex_count()).
  void copy_positions(std::vector<glm::vec3>& out) const;
  /// Smooth normals from the triangles (area weighted). Bumps the vertex version.
  void recalculate_normals();

  /// The box around every vertex, in the mesh's own space; kept up to date on every change.
  const Bounds& bounds() const { return bounds_; }

  /// A dynamic mesh is expected to change often; the backend keeps it in a streaming buffer.
  bool dynamic() const { return dynamic_; }
  void set_dynamic(bool dynamic) { dynamic_ = dynamic; }
  /// Bumped on every change of vertex data.
  std::uint64_t version() const { return version_; }
  /// Bumped when the vertex count or the indices change (a full re-upload is needed).
  std::uint64_t topology_version() const { return topology_version_; }

 private:
  void recalculate_bounds();

  std::uint64_t uid_;
  std::string name_;
  std::vector<Vertex> vertices_;
  // Never changed in place (set_geometry() makes a new list), so copies can share it.
  std::shared_ptr<const std::vector<std::uint32_t>> indices_;
  Bounds bounds_;
  bool dynamic_ = false;
  std::uint64_t version_ = 1;
  std::uint64_t topology_version_ = 1;
};

}  // namespace gt
