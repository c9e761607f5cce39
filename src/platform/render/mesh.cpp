/*
 * Keeps a triangle mesh's vertices, its shared index list and its bounds in step with two change
 * counters. New geometry moves both counters, while rewritten positions or normals move only the
 * vertex version, so a reader can tell whether the index list may have changed. Indices are
 * filtered once on the way in, which lets later loops use them unchecked.
 */
#include "platform/render/mesh.h"

#include <atomic>

namespace gt {
namespace {
// Counts up before returning, so the first uid is 1; the atomic keeps uids distinct even when
// meshes are made on several threads.
std::uint64_t next_uid() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}
}  // namespace

Mesh::Mesh() : uid_(next_uid()), indices_(std::make_shared<const std::vector<std::uint32_t>>()) {}

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : uid_(next_uid()), name_(std::move(name)) {
  set_geometry(std::move(vertices), std::move(indices));
}

Mesh::Mesh(const Mesh& other)
    : uid_(next_uid()),
      name_(other.name_),
      vertices_(other.vertices_),
      indices_(other.indices_),
      bounds_(other.bounds_),
      dynamic_(other.dynamic_) {}

void Mesh::set_geometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  // Drops a trailing partial triangle: 7 indices become 6, so the loop below can read t + 2.
  indices.resize(indices.size() - indices.size() % 3);
  const auto n = static_cast<std::uint32_t>(vertices_.size());
  std::size_t kept = 0;
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    if (indices[t] >= n || indices[t + 1] >= n || indices[t + 2] >= n) continue;
    // Compacts in place: kept never passes t, so no triangle is overwritten before it has been
    // read.
    for (int k = 0; k < 3; ++k) indices[kept + k] = indices[t + k];
    kept += 3;
  }
  indices.resize(kept);
  // A fresh list: a copy that shares the old one keeps it.
  indices_ = std::make_shared<const std::vector<std::uint32_t>>(std::move(indices));
  recalculate_bounds();
  ++version_;
  ++topology_version_;
}

void Mesh::copy_geometry(const Mesh& other) {
  // vector::assign() must not be given a range of the vector itself.
  if (&other == this) return;
  vertices_.assign(other.vertices_.begin(), other.vertices_.end());
  indices_ = other.indices_;
  bounds_ = other.bounds_;
  ++version_;
  ++topology_version_;
}

bool Mesh::set_positions(std::span<const glm::vec3> positions) {
  if (positions.size() != vertices_.size()) return false;
  for (std::size_t i = 0; i < positions.size(); ++i) vertices_[i].position = positions[i];
  recalculate_bounds();
  // The topology version stays put, as the count and indices are unchanged.
  ++version_;
  return true;
}

void Mesh::copy_positions(std::vector<glm::vec3>& out) const {
  out.resize(vertices_.size());
  for (std::size_t i = 0; i < vertices_.size(); ++i) out[i] = vertices_[i].position;
}

void Mesh::recalculate_normals() {
  for (Vertex& v : vertices_) v.normal = glm::vec3(0.f);
  const std::vector<std::uint32_t>& idx = *indices_;
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    Vertex& a = vertices_[idx[t]];
    Vertex& b = vertices_[idx[t + 1]];
    Vertex& c = vertices_[idx[t + 2]];
    // The cross product's length is twice the area, which gives the area weighting for free.
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (Vertex& v : vertices_) {
    // A vertex with no triangles, or whose triangles cancel out or have no area, gets straight up
    // instead of a division by zero.
    float len = glm::length(v.normal);
    v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0.f, 1.f, 0.f);
  }
  ++version_;
}

void Mesh::recalculate_bounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex, not from zero, so a mesh lying at x 2..5 does not get a box
  // stretched to the origin.
  bounds_.min = bounds_.max = vertices_[0].position;
  for (const Vertex& v : vertices_) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
}

}  // namespace gt
