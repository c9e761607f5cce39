/*
 * Keeps one vertex array with its vertex and index buffers for each mesh uid. prepare() creates
 * the objects and attribute layout once, then compares two version counters to choose between
 * returning at once, refreshing the vertices, or uploading the indices too. Entries hold weak
 * pointers, so the cache does not keep a mesh alive, and sweep() drops those that have expired.
 */
#include "platform/render/gl/gl_mesh_cache.h"

#include <cstddef>

namespace gt {
namespace {
// Position, normal and uv take 3 + 3 + 2 floats, the counts given to the attribute pointers in
// prepare().
static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertex layout is packed floats");

// Erasing a map entry does not free its GL objects, so this must run first.
void release(GlMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  m = {};
}
}  // namespace

GlMeshCache::~GlMeshCache() { clear(); }

const GlMesh& GlMeshCache::prepare(const std::shared_ptr<Mesh>& mesh) {
  // References into an unordered_map survive later insertions, so an earlier result stays valid
  // while other meshes are prepared.
  auto [it, fresh] = meshes_.try_emplace(mesh->uid());
  GlMesh& m = it->second;
  if (fresh) {
    m.mesh = mesh;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    // Each attribute pointer records the buffer bound at that moment, so this comes before them.
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
  }
  if (m.version == mesh->version() && m.topology_version == mesh->topology_version()) return m;

  const auto vbytes = static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex));
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  // Vertices that still fit are rewritten in place: 80 after 100 reuse the same storage, unless
  // the topology changed.
  if (vbytes > m.vertex_capacity || m.topology_version != mesh->topology_version()) {
    glBufferData(GL_ARRAY_BUFFER, vbytes, mesh->vertices().data(),
                 mesh->dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    m.vertex_capacity = vbytes;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, mesh->vertices().data());
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (m.topology_version != mesh->topology_version()) {
    const auto ibytes = static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t));
    // The element buffer binding belongs to the vertex array.
    glBindVertexArray(m.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, mesh->indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.index_capacity = ibytes;
    m.index_count = static_cast<GLsizei>(mesh->indices().size());
  }
  // Recorded last, because both upload decisions above compare against the old values.
  m.version = mesh->version();
  m.topology_version = mesh->topology_version();
  ++uploads_;
  return m;
}

void GlMeshCache::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::clear() {
  for (auto& [uid, m] : meshes_) release(m);
  meshes_.clear();
}

}  // namespace gt
