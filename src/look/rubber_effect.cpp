#include "look/rubber_effect.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace gt {
namespace {
// An affine point transform written out: thousands of vertices go through it every awake frame.
inline glm::vec3 apply(const glm::mat4& m, const glm::vec3& p) {
  return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z + glm::vec3(m[3]);
}
constexpr float kStopLimitSquared = RubberEffect::STOP_LIMIT * RubberEffect::STOP_LIMIT;
}  // namespace

RubberEffect::VertexRubber::VertexRubber(const glm::vec3& v_target, float m, float s, float d)
    : mass(m), stiffness(s), damping(d), pos(v_target), target(v_target) {}

void RubberEffect::VertexRubber::update(const glm::vec3& to) {
  if (v_sleeping) return;
  if (!(mass > 0.f)) {
    // No mass, no acceleration to speak of: the vertex stays where it was authored.
    force = acc = vel = glm::vec3(0.f);
    pos = to;
    v_sleeping = true;
    return;
  }
  force = (to - pos) * stiffness;
  acc = force / mass;
  vel = (vel + acc) * damping;
  pos += vel;
  const glm::vec3 motion = force + vel + acc;
  if (glm::dot(motion, motion) < kStopLimitSquared) {  // its length below STOP_LIMIT
    pos = to;
    v_sleeping = true;
  }
}

void RubberEffect::checkPreset() {
  switch (m_Presets) {
    case RubberType::RubberDuck:
      m_EffectIntensity = 1.f, m_Damping = 0.85f, m_Mass = 2.f, m_Stiffness = 0.5f;
      break;
    case RubberType::Jelly:
      m_EffectIntensity = 1.f, m_Damping = 0.95f, m_Mass = 1.f, m_Stiffness = 0.95f;
      break;
    case RubberType::SoftLatex:
      m_EffectIntensity = 0.2f, m_Damping = 0.5f, m_Mass = 0.9f, m_Stiffness = 0.3f;
      break;
    case RubberType::Custom:
    case RubberType::HardRubber:
      break;
  }
  m_Mass = std::max(m_Mass, 0.f);
  m_Stiffness = std::max(m_Stiffness, 0.f);
  m_EffectIntensity = std::clamp(m_EffectIntensity, 0.f, 1.f);
}

// The copy and the springs are made with the object (a pooled ball is made before play); the
// first frame starts them over from the object's pose then, reusing both.
void RubberEffect::on_create() { ResetMesh(); }
void RubberEffect::on_start() { ResetMesh(); }

void RubberEffect::ResetMesh() {
  checkPreset();
  Renderer = node().get<MeshRenderer>();
  const std::shared_ptr<Mesh> mesh = Renderer ? Renderer->mesh() : nullptr;
  if (!mesh) {
    OriginalMesh.reset();
    WorkingMesh.reset();
    vr.clear();
    return;
  }
  if (mesh != OriginalMesh || !WorkingMesh || WorkingMesh->vertex_count() != mesh->vertex_count()) {
    OriginalMesh = mesh;
    if (!WorkingMesh) {
      WorkingMesh = std::make_shared<Mesh>(*mesh);
      WorkingMesh->set_dynamic(true);
    } else {
      // One copy serves every mesh the object is given: it holds room for the largest (see
      // prepare_meshes()), so a new ball style reshapes it without an allocation.
      WorkingMesh->copy_geometry(*mesh);
    }
  }
  // The copy starts as authored; reusing it keeps a reset free of allocation.
  OriginalMesh->copy_positions(V3_WorkingMesh);
  WorkingMesh->set_positions(V3_WorkingMesh);

  const glm::mat4 world = transform().world_matrix();
  vr.clear();
  vr.reserve(V3_WorkingMesh.size());
  for (std::size_t i = 0; i < V3_WorkingMesh.size(); ++i) {
    const glm::vec3 w = glm::vec3(world * glm::vec4(V3_WorkingMesh[i], 1.f));
    VertexRubber& r = vr.emplace_back(w, m_Mass, m_Stiffness, m_Damping);
    r.indexId = static_cast<int32_t>(i);
  }
  WakeUp();
}

void RubberEffect::prepare_meshes(std::span<const std::shared_ptr<Mesh>> meshes) {
  std::size_t most = 0;
  const Mesh* first = nullptr;
  for (const std::shared_ptr<Mesh>& mesh : meshes) {
    if (!mesh) continue;
    if (!first) first = mesh.get();
    most = std::max(most, mesh->vertex_count());
  }
  if (!first) return;
  if (!WorkingMesh) {
    WorkingMesh = std::make_shared<Mesh>(*first);
    WorkingMesh->set_dynamic(true);
  }
  WorkingMesh->reserve_vertices(most);
  vr.reserve(most);
  V3_WorkingMesh.reserve(most);
}

void RubberEffect::WakeUp() {
  for (VertexRubber& r : vr) r.set_sleeping(false);
  sleeping = false;
  show_working_mesh(true);
}

void RubberEffect::show_working_mesh(bool on) {
  if (Renderer) Renderer->set_working_mesh(on ? WorkingMesh : nullptr);
}

bool RubberEffect::moved_or_turned(const glm::vec3& position, const glm::quat& rotation) const {
  const glm::vec3 d = position - last_world_position;
  const bool moved = glm::dot(d, d) >= 1e-10f;
  const bool turned = glm::dot(rotation, last_world_rotation) <= 0.999999f;
  return moved || turned;
}

void RubberEffect::on_frame() {
  // A pooled object that was hidden comes back somewhere else: it arrives at rest rather than
  // stretched from where it was last seen.
  const std::uint64_t frame = Time::frame_count();
  if (last_frame_ != 0 && frame != last_frame_ + 1 && OriginalMesh) ResetMesh();
  last_frame_ = frame;
  step();
}

void RubberEffect::step() {
  if (!OriginalMesh || !Renderer) return;
  // Another mesh was given to the object (a new ball style): start over from it.
  if (Renderer->mesh() != OriginalMesh) ResetMesh();
  if (!OriginalMesh) return;

  const glm::vec3 position = transform().position();
  const glm::quat rotation = transform().rotation();
  if (moved_or_turned(position, rotation)) WakeUp();
  if (sleeping) return;

  OriginalMesh->copy_positions(V3_WorkingMesh);
  std::size_t asleep = 0;
  const glm::mat4 world = transform().world_matrix();
  const glm::mat4 to_local = glm::inverse(world);
  const Bounds box = Renderer->world_bounds();
  const float top = box.max.y;
  const float height = box.size().y;
  for (VertexRubber& r : vr) {
    if (r.sleeping()) {
      ++asleep;
      continue;
    }
    const glm::vec3 v = V3_WorkingMesh[static_cast<std::size_t>(r.indexId)];
    const glm::vec3 w = apply(world, v);
    r.mass = m_Mass;
    r.stiffness = m_Stiffness;
    r.damping = m_Damping;
    // A flat box gives no height to blend by: the mesh stays as authored.
    r.intensity = height > 0.f ? m_EffectIntensity * (1.f - (top - w.y) / height) : 0.f;
    r.update(w);
    const float t = std::clamp(r.intensity, 0.f, 1.f);
    // A spring on its target draws the authored vertex exactly, not its round trip through
    // world space (no shimmer on a ball at rest).
    if (t > 0.f && r.pos != w) {
      const glm::vec3 p = apply(to_local, r.pos);
      V3_WorkingMesh[static_cast<std::size_t>(r.indexId)] = v + (p - v) * t;
    }
  }
  WorkingMesh->set_positions(V3_WorkingMesh);

  if (!moved_or_turned(position, rotation) && asleep == vr.size()) {
    sleeping = true;
    show_working_mesh(false);
    return;
  }
  last_world_position = position;
  last_world_rotation = rotation;
}

}  // namespace gt
