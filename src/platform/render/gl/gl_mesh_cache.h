#pragma once
// GPU buffers of the meshes being drawn, keyed by mesh uid. A mesh is uploaded the first time
// it is drawn and again whenever its version moves; buffers of meshes that no longer exist are
// released by sweep(). Needs a current context for its whole life.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "platform/render/mesh.h"

namespace gt {

struct GlMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei index_count = 0;
  GLsizeiptr vertex_capacity = 0;  // bytes
  GLsizeiptr index_capacity = 0;
  std::uint64_t version = 0;
  std::uint64_t topology_version = 0;
  std::weak_ptr<const Mesh> mesh;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  /// The buffers of `mesh`, uploaded or refreshed as needed. Transient: valid until the next
  /// sweep().
  const GlMesh& prepare(const std::shared_ptr<Mesh>& mesh);
  /// Frees the buffers of meshes that have been destroyed.
  void sweep();
  /// Deletes every buffer (the context is about to go).
  void clear();

  std::size_t size() const { return meshes_.size(); }
  /// Vertex uploads since construction (first uploads and refreshes).
  std::uint64_t upload_count() const { return uploads_; }

 private:
  std::unordered_map<std::uint64_t, GlMesh> meshes_;
  std::uint64_t uploads_ = 0;
};

}  // namespace gt
