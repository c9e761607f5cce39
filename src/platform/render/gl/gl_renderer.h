#pragma once
// Draws the scenes with Camera::main() through OpenGL ES 3: the backdrop, opaque meshes,
// transparent meshes back to front, then particles. Main thread only; needs a current GLES 3
// context from init() until destruction (destroy the renderer before the context).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/damage_region.h"
#include "platform/render/gl/gl_mesh_cache.h"
#include "platform/render/gl/gl_shader.h"

namespace gt {

class Behaviour;
class Camera;
class Material;
class MeshRenderer;
class ParticleEffect;
class Scene;
class SceneManager;

/// The light of the scene: one key light and a sky/ground ambient.
struct Lighting {
  /// Direction towards the light, world space (normalised by the renderer).
  glm::vec3 direction{-0.35f, 0.65f, 0.68f};
  glm::vec3 color{0.6f, 0.58f, 0.55f};
  glm::vec3 sky{0.7f, 0.72f, 0.78f};
  glm::vec3 ground{0.45f, 0.43f, 0.45f};
};

/// What the last frame did.
struct RenderStats {
  int draw_calls = 0;
  int meshes_drawn = 0;
  int particles_drawn = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Builds the shared buffers and the programs every frame needs (the other surface programs
  /// and the particles' are built by the first frame that draws with them). False (with the reason in `error`
  /// and the log) when the context cannot run them.
  bool init(std::string* error = nullptr);

  /// Draws one frame of the kept and the active scene into the bound framebuffer.
  void render(SceneManager& scenes, glm::ivec2 viewport);
  /// Draws one frame of the given scenes, in order, as one world.
  void render(std::span<Scene* const> scenes, glm::ivec2 viewport);

  /// The two halves of render(): prepare() gathers what the frame draws (no GL call) and
  /// returns its signature; draw_prepared() draws it. Equal signatures draw equal pictures.
  std::uint64_t prepare(SceneManager& scenes, glm::ivec2 viewport);
  std::uint64_t prepare(std::span<Scene* const> scenes, glm::ivec2 viewport);
  void draw_prepared();
  /// Adds to `region` the screen boxes of what changed between the prepared frame and the one
  /// last drawn with draw_prepared(region) (both where it was and where it is); the whole
  /// screen when the view, the light or the backdrop changed, or after a draw without one.
  void damage(DamageRegion& region);
  /// Draws the prepared frame inside the region's rectangles only (each cleared first); the
  /// framebuffer must hold the last frame drawn this way everywhere else. After split(), the
  /// movers are left out: what is drawn is the still board.
  void draw_prepared(const DamageRegion& region);

  /// After damage(): takes the opaque meshes that move (changed since the last drawn frame and
  /// unlike their picture in the still board) out of the still board, and adds to
  /// `still_changes` where the still board's picture changes: where a mover stood in it, where
  /// a mesh stopped and joins it, and where anything else changed. Without `movers_allowed`,
  /// with particles on screen, with no still board to compare with, or with movers spread over
  /// a quarter of the screen or more, nothing is a mover.
  void split(DamageRegion& still_changes, bool movers_allowed);
  /// Whether split() found meshes that move over the still board.
  bool has_movers() const { return !movers_.empty(); }
  /// Draws the movers over the still board inside the region's rectangles: in the movers' box,
  /// they and the opaque meshes that reach into it, and over those meshes' pixels only, the
  /// glass and water in front of them (what a ball in a tube passes behind). The bound
  /// framebuffer must hold the still board's picture there and have depth and stencil (their
  /// contents do not matter). Nothing without movers.
  void draw_movers(const DamageRegion& region);

  void set_lighting(const Lighting& lighting) { lighting_ = lighting; }
  const Lighting& lighting() const { return lighting_; }
  const RenderStats& stats() const { return stats_; }
  const GlMeshCache& mesh_cache() const { return meshes_; }
  /// Surface programs built so far (one per material kind drawn).
  int programs_built() const;

 private:
  struct DrawItem {
    const MeshRenderer* renderer;
    const Material* material;
    glm::mat4 model;
    float depth;   // distance along the view axis, for back-to-front order
    int order;     // sorting order
    std::uint64_t seq;  // creation order, the last tie-break
    int program;   // index into programs_, groups opaque draws by program
    glm::vec2 min{0.f}, max{0.f};  // screen box, pixels, y down
    bool moving = false;  // drawn over the still board, not in it (split())
  };
  // What one drawn mesh passes to the vertex stage (per-instance attributes 3 to 11).
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float gloss;
  };
  // Consecutive draw items of one mesh and one program, drawn as one instanced call.
  struct Batch {
    const MeshRenderer* renderer;  // the first item's, for its mesh
    int program;
    GLsizei first;  // index into instances_
    GLsizei count;
  };
  // Instance buffers are cycled so a frame never writes one the rasteriser may still read.
  static constexpr int kInstanceBuffers = 3;
  struct ParticleInstance {
    glm::vec4 center_size;
    glm::vec4 color;
    glm::vec2 angle_life;
  };
  enum Program { kLit, kGlass, kWater, kUnlit, kMetal, kMarble, kFace, kGlow, kProgramCount };

  // What one item looked like in a drawn frame, and where on the screen it can touch.
  struct Footprint {
    const MeshRenderer* renderer;  // the key; null for a particle
    std::uint64_t look;            // hash of everything that decides its pixels
    glm::vec2 min, max;            // screen pixels, y down
    DrawItem* item;                // the prepared item; null for a particle or a drawn frame's
  };

  void collect(std::span<Scene* const> scenes, const Camera& camera);
  std::uint64_t global_signature() const;
  void footprints(std::vector<Footprint>& out);
  /// The screen box around every mover (with a pixel of margin); only with movers.
  DamageRegion::Rect movers_box() const;
  void draw_frame(const DamageRegion* region);
  /// `scissored`: inside a scissor box, where nothing is cleared (the backdrop stands for it).
  void draw_passes(bool scissored);
  /// Where the items of `from` and `to` differ: both boxes of a changed item, the box of one
  /// found in one list only; particles always count. Both sorted by renderer.
  static void differences(const std::vector<Footprint>& from, const std::vector<Footprint>& to,
                          DamageRegion& region);
  std::uint64_t signature() const;
  /// `as_clear`: drawn first, over every pixel (see draw_passes()).
  void draw_backdrop(bool as_clear);
  void set_frame_uniforms(const Camera& camera);
  /// Groups the sorted items that `keep` takes into batches and uploads their instances.
  template <class Keep>
  void build_batches(Keep keep);
  void draw_batches(std::size_t first, std::size_t end);
  void draw_particles();
  /// Builds surface program `i` unless it is built; false when it cannot be (reason in `error`,
  /// or the log without one), and it is not tried again.
  bool build_program(int i, std::string* error = nullptr);

  bool ready_ = false;
  GlShader programs_[kProgramCount];
  bool program_failed_[kProgramCount] = {};
  struct Locations {
    GLint view_proj, camera_pos, light_dir, light_color, sky, ground;
  } loc_[kProgramCount]{};
  GLuint instance_buffers_[kInstanceBuffers] = {};
  GLsizeiptr instance_capacity_[kInstanceBuffers] = {};  // bytes
  int instance_slot_ = 0;
  // Software rasterisers (Mesa's llvmpipe) start on what has been flushed while the rest of
  // the frame is recorded; tiled GPUs would pay for a mid-frame flush instead.
  bool flush_after_opaque_ = false;
  GlShader backdrop_;
  GLint backdrop_top_ = -1, backdrop_bottom_ = -1, backdrop_glow_ = -1, backdrop_aspect_ = -1,
        backdrop_tint_loc_ = -1;
  /// Builds the particle program unless it is built; false when it cannot be (logged once).
  bool build_particles();
  GlShader particles_;
  bool particles_failed_ = false;
  GLint particle_view_proj_ = -1, particle_right_ = -1, particle_up_ = -1,
        particle_confetti_ = -1;
  GLuint particle_vao_ = 0, particle_quad_ = 0, particle_instances_ = 0;
  GLsizeiptr particle_capacity_ = 0;  // bytes of the instance buffer

  GlMeshCache meshes_;
  std::shared_ptr<Mesh> backdrop_mesh_;
  Lighting lighting_;
  RenderStats stats_;
  std::uint64_t frames_ = 0;

  // What prepare() gathered for draw_prepared().
  glm::ivec2 viewport_{1};
  const Camera* camera_ = nullptr;
  glm::vec4 clear_{0.f, 0.f, 0.f, 1.f};
  glm::vec3 backdrop_colors_[2]{};
  float backdrop_glow_value_ = 0.25f;
  glm::vec4 backdrop_tint_{0.f};

  // Reused every frame so the draw loop does not allocate once warm.
  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> transparent_;
  std::vector<Instance> instances_;
  std::vector<Batch> batches_;
  std::size_t opaque_batches_ = 0;  // batches_ before this index are opaque
  std::vector<ParticleInstance> confetti_;
  std::vector<ParticleInstance> sparks_;

  // The last frame drawn with a region, to find what changed since (sorted by renderer).
  std::vector<Footprint> drawn_;
  std::vector<Footprint> prepared_;
  std::uint64_t drawn_global_ = 0;
  bool drawn_valid_ = false;
  bool damage_taken_ = false;  // damage() ran on the prepared frame

  // The still board: what the board layer holds, every mesh but the movers (sorted by
  // renderer), and the prepared frame's movers.
  std::vector<Footprint> still_;
  std::uint64_t still_global_ = 0;
  bool still_valid_ = false;
  bool split_taken_ = false;  // split() ran on the prepared frame
  bool boxes_ = false;        // the prepared items' screen boxes are worked out
  std::vector<Footprint> movers_;
  std::vector<Footprint> still_next_;
};

}  // namespace gt
