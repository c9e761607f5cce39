#pragma once
// Makes a solid mesh wobble like rubber when its object moves or turns: every vertex hangs on
// a damped spring that chases the vertex's rest position in world space, and the mesh is drawn
// from the springs, blended by the vertex's height in the object (the bottom stays put, the top
// lags and overshoots). A still object whose springs have all come to rest sleeps: it costs a
// pose comparison a frame and its renderer draws the shared mesh, so sleeping objects of one
// mesh stay in one instanced draw. The springs step once per frame, so the feel depends on the
// frame rate.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/behaviour.h"

namespace gt {

class Mesh;
class MeshRenderer;

class RubberEffect : public Behaviour {
 public:
  enum class RubberType : int32_t { Custom = 0, RubberDuck = 1, HardRubber = 2, Jelly = 3, SoftLatex = 4 };

  /// The rest threshold of a spring.
  static constexpr float STOP_LIMIT = 0.001f;

  /// One vertex's spring, in world space. Steps once per call of update().
  struct VertexRubber {
    VertexRubber(const glm::vec3& v_target, float m, float s, float d);

    int32_t indexId = 0;
    float mass;
    float stiffness;
    float damping;
    float intensity = 1.f;  // blend weight of the current frame
    glm::vec3 pos;
    glm::vec3 target;
    glm::vec3 force{0.f};
    glm::vec3 acc{0.f};
    bool v_sleeping = false;
    glm::vec3 vel{0.f};  // world units per step

    bool sleeping() const { return v_sleeping; }
    void set_sleeping(bool on) { v_sleeping = on; }
    /// One step toward `target`. A spring without mass has nothing to swing: it rests on
    /// its target at once.
    void update(const glm::vec3& target);
  };

  RubberType m_Presets = RubberType::Custom;
  float m_EffectIntensity = 0.5f;  // 0..1
  float m_Damping = 0.5f;          // velocity factor per step
  float m_Mass = 0.9f;             // >= 0
  float m_Stiffness = 0.3f;        // >= 0

  std::shared_ptr<Mesh> WorkingMesh;   // this object's own copy of OriginalMesh, drawn while awake
  std::shared_ptr<Mesh> OriginalMesh;  // as authored, shared, never changed
  std::vector<VertexRubber> vr;        // one spring per vertex, in vertex order
  std::vector<glm::vec3> V3_WorkingMesh;
  MeshRenderer* Renderer = nullptr;
  bool sleeping = true;
  glm::vec3 last_world_position{0.f};
  glm::quat last_world_rotation{0.f, 0.f, 0.f, 0.f};

  RubberEffect() = default;
  explicit RubberEffect(RubberType preset) : m_Presets(preset) {}

  /// Applies the preset's values, then the limits. Run again after editing the values.
  void checkPreset();
  /// Rebuilds the springs from the renderer's mesh and the object's pose (at rest there) and
  /// wakes the effect. Reuses the working copy, reshaped when the mesh is another one.
  void ResetMesh();
  /// Makes this object's working copy now with room for the largest of `meshes`: meshes its
  /// renderer may be given later (every theme's ball), so a change of mesh during play reshapes
  /// the one copy instead of making another.
  void prepare_meshes(std::span<const std::shared_ptr<Mesh>> meshes);
  /// Wakes the effect and every spring.
  void WakeUp();
  /// The per-frame step (run by the frame loop; public for tests and benchmarks).
  void step();

 protected:
  void on_create() override;
  void on_start() override;
  void on_frame() override;

 private:
  bool moved_or_turned(const glm::vec3& position, const glm::quat& rotation) const;
  void show_working_mesh(bool on);

  std::uint64_t last_frame_ = 0;
};

}  // namespace gt
