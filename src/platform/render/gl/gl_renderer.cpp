#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/render/backdrop.h"
#include "platform/render/camera.h"
#include "platform/render/damage_region.h"
#include "platform/render/frame_signature.h"
#include "platform/render/gl/gl_shader_sources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/canvas.h"
#include "platform/render/primitives.h"
#include "platform/log/log.h"

namespace gt {
namespace {
// Buffers of destroyed meshes are collected this often (frames); a sweep walks the cache.
constexpr std::uint64_t kSweepInterval = 120;

void set_vec3(GLint loc, const glm::vec3& v) { glUniform3fv(loc, 1, glm::value_ptr(v)); }

// Per-instance attribute locations of the mesh programs (see kMeshVertex).
constexpr GLuint kModelAttribute = 3;         // 4 columns
constexpr GLuint kNormalMatrixAttribute = 7;  // 3 columns
constexpr GLuint kColorAttribute = 10;
constexpr GLuint kGlossAttribute = 11;
}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (!ready_) return;
  meshes_.clear();
  glDeleteVertexArrays(1, &particle_vao_);
  glDeleteBuffers(1, &particle_quad_);
  glDeleteBuffers(1, &particle_instances_);
  glDeleteBuffers(kInstanceBuffers, instance_buffers_);
}

bool GlRenderer::build_program(int i, std::string* error) {
  if (programs_[i].id()) return true;
  if (program_failed_[i]) return false;
  static constexpr const char* kBodies[kProgramCount] = {
      glsl::kLitFragment,  glsl::kGlassFragment,  glsl::kWaterFragment, glsl::kUnlitFragment,
      glsl::kMetalFragment, glsl::kMarbleFragment, glsl::kFaceFragment, glsl::kGlowFragment};
  static constexpr const char* kNames[kProgramCount] = {"lit", "glass", "water", "unlit", "metal", "marble", "face", "glow"};
  // Every lit body goes after the shared lighting head; the unlit one stands alone.
  const std::string fragment = i == kUnlit ? std::string(kBodies[i]) : std::string(glsl::kLightingPrelude) + kBodies[i];
  std::string why;
  if (!programs_[i].build(glsl::kMeshVertex, fragment.c_str(), why)) {
    program_failed_[i] = true;
    why = std::string(kNames[i]) + " " + why;
    if (error) *error = why;
    else log_error("renderer: shader program failed: {}; its surfaces are not drawn", why);
    return false;
  }
  const GlShader& p = programs_[i];
  loc_[i] = {p.uniform("u_view_proj"), p.uniform("u_camera_pos"), p.uniform("u_light_dir"),
             p.uniform("u_light_color"), p.uniform("u_sky"), p.uniform("u_ground")};
  return true;
}

bool GlRenderer::build_particles() {
  if (particles_.id()) return true;
  if (particles_failed_) return false;
  std::string why;
  if (!particles_.build(glsl::kParticleVertex, glsl::kParticleFragment, why)) {
    particles_failed_ = true;
    log_error("renderer: shader program failed: particles {}; particles are not drawn", why);
    return false;
  }
  particle_view_proj_ = particles_.uniform("u_view_proj");
  particle_right_ = particles_.uniform("u_right");
  particle_up_ = particles_.uniform("u_up");
  particle_confetti_ = particles_.uniform("u_confetti");
  return true;
}

int GlRenderer::programs_built() const {
  int n = 0;
  for (const GlShader& p : programs_) n += p.id() != 0;
  return n;
}

bool GlRenderer::init(std::string* error) {
  // The lit program (the most common) proves the context can run the mesh programs; the
  // others, and the particles' (a win's), are built when a frame first draws with them: most
  // of them a player never sees at start, and a built program keeps a megabyte or so of the
  // driver's memory. Building one takes under a millisecond.
  std::string why;
  bool ok = build_program(kLit, &why);
  ok = ok && backdrop_.build(glsl::kBackdropVertex, glsl::kBackdropFragment, why);
  if (!ok) {
    log_error("renderer: shader program failed: {}", why);
    if (error) *error = why;
    return false;
  }

  glGenBuffers(kInstanceBuffers, instance_buffers_);
  const auto* gl_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  flush_after_opaque_ = gl_renderer && std::string_view(gl_renderer).find("llvmpipe") != std::string_view::npos;
  opaque_.reserve(128);
  transparent_.reserve(64);
  instances_.reserve(192);
  batches_.reserve(64);
  backdrop_top_ = backdrop_.uniform("u_top");
  backdrop_bottom_ = backdrop_.uniform("u_bottom");
  backdrop_glow_ = backdrop_.uniform("u_glow");
  backdrop_aspect_ = backdrop_.uniform("u_aspect");
  backdrop_tint_loc_ = backdrop_.uniform("u_tint");
  backdrop_mesh_ = make_background();

  // One unit quad drawn once per particle; per-particle data comes from the instance buffer.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &particle_vao_);
  glGenBuffers(1, &particle_quad_);
  glGenBuffers(1, &particle_instances_);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particle_instances_);
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ready_ = true;
  return true;
}

void GlRenderer::render(SceneManager& scenes, glm::ivec2 viewport) {
  prepare(scenes, viewport);
  draw_prepared();
}

void GlRenderer::render(std::span<Scene* const> scenes, glm::ivec2 viewport) {
  prepare(scenes, viewport);
  draw_prepared();
}

std::uint64_t GlRenderer::prepare(SceneManager& scenes, glm::ivec2 viewport) {
  return prepare(scenes.loaded(), viewport);
}

std::uint64_t GlRenderer::prepare(std::span<Scene* const> scenes, glm::ivec2 viewport) {
  viewport_ = glm::max(viewport, glm::ivec2(1));
  movers_.clear();
  split_taken_ = false;
  boxes_ = false;
  Camera* camera = Camera::main();
  if (camera && (!camera->is_active() || std::find(scenes.begin(), scenes.end(), &camera->scene()) == scenes.end()))
    camera = nullptr;
  camera_ = camera;
  clear_ = camera ? camera->clear_color() : glm::vec4(0.f, 0.f, 0.f, 1.f);
  const Backdrop* backdrop = nullptr;
  for (Scene* scene : scenes)
    scene->each<Backdrop>([&backdrop](const Backdrop& b) {
      if (b.is_active() && (!backdrop || b.creation_seq() < backdrop->creation_seq())) backdrop = &b;
    });
  backdrop_colors_[0] = backdrop ? backdrop->top() : Backdrop::kDefaultTop;
  backdrop_colors_[1] = backdrop ? backdrop->bottom() : Backdrop::kDefaultBottom;
  backdrop_glow_value_ = backdrop ? backdrop->glow() : 0.25f;
  backdrop_tint_ = backdrop && backdrop->tint() ? backdrop->tint()->color() : glm::vec4(0.f);
  if (camera) {
    collect(scenes, *camera);
  } else {
    opaque_.clear();
    transparent_.clear();
    confetti_.clear();
    sparks_.clear();
  }
  return signature();
}

std::uint64_t GlRenderer::global_signature() const {
  FrameSignature sig;
  sig.add(viewport_);
  sig.add(clear_);
  sig.add(backdrop_colors_);
  sig.add(backdrop_glow_value_);
  sig.add(backdrop_tint_);
  sig.add(lighting_);
  sig.add(camera_ != nullptr);
  if (camera_) {
    sig.add(camera_->projection_matrix(viewport_));
    sig.add(camera_->view_matrix());
  }
  return sig.value();
}

std::uint64_t GlRenderer::signature() const {
  FrameSignature sig;
  sig.add(global_signature());
  for (const auto* items : {&opaque_, &transparent_}) {
    sig.add(items->size());
    for (const DrawItem& item : *items) {
      const Mesh& mesh = *item.renderer->drawn_mesh();  // a deformed copy changes version each frame
      sig.add(mesh.uid());
      sig.add(mesh.version());
      sig.add(item.material);
      sig.add(item.material->color());
      sig.add(item.material->glossiness());
      sig.add(item.program);
      sig.add(item.model);
    }
  }
  for (const auto* particles : {&confetti_, &sparks_}) {
    sig.add(particles->size());
    if (!particles->empty()) sig.add_bytes(particles->data(), particles->size() * sizeof(ParticleInstance));
  }
  return sig.value();
}

void GlRenderer::draw_prepared() {
  // The next damage() has no drawn frame to compare with, nor split() a still board.
  drawn_valid_ = false;
  still_valid_ = false;
  damage_taken_ = false;
  for (DrawItem& item : opaque_) item.moving = false;
  movers_.clear();
  draw_frame(nullptr);
}

void GlRenderer::draw_prepared(const DamageRegion& region) {
  if (split_taken_) {
    still_.swap(still_next_);
    still_global_ = global_signature();
  }
  still_valid_ = split_taken_;
  split_taken_ = false;
  if (damage_taken_) {
    drawn_.swap(prepared_);
    drawn_global_ = global_signature();
  }
  drawn_valid_ = damage_taken_;
  damage_taken_ = false;
  draw_frame(&region);
}

namespace {
// Whether a screen box can put a pixel inside `r` (a pixel is drawn when its centre is
// covered; one pixel of margin for the rounding).
bool touches(glm::vec2 min, glm::vec2 max, const DamageRegion::Rect& r) {
  return min.x - 1.f < static_cast<float>(r.max.x) && max.x + 1.f > static_cast<float>(r.min.x) &&
         min.y - 1.f < static_cast<float>(r.max.y) && max.y + 1.f > static_cast<float>(r.min.y);
}
}  // namespace

DamageRegion::Rect GlRenderer::movers_box() const {
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Footprint& m : movers_) {
    lo = glm::min(lo, m.min);
    hi = glm::max(hi, m.max);
  }
  return {glm::ivec2(glm::floor(lo)) - 1, glm::ivec2(glm::ceil(hi)) + 1};
}

void GlRenderer::split(DamageRegion& still_changes, bool movers_allowed) {
  movers_.clear();
  for (DrawItem& item : opaque_) item.moving = false;
  if (!damage_taken_) footprints(prepared_);
  const std::uint64_t global = global_signature();
  const bool comparable = still_valid_ && still_global_ == global;
  // Particles blend over everything, movers too: with any on screen the board is drawn whole.
  if (comparable && movers_allowed && confetti_.empty() && sparks_.empty()) {
    auto find = [](const std::vector<Footprint>& list, const MeshRenderer* r) -> const Footprint* {
      auto it = std::lower_bound(list.begin(), list.end(), r, [](const Footprint& f, const MeshRenderer* key) {
        return std::less<>{}(f.renderer, key);
      });
      return it != list.end() && it->renderer == r ? &*it : nullptr;
    };
    const bool last_known = drawn_valid_ && drawn_global_ == global;
    for (const Footprint& f : prepared_) {
      if (!f.item || f.item->material->is_transparent()) continue;
      const Footprint* still = find(still_, f.renderer);
      if (still && still->look == f.look) continue;
      // One that stood still since the last frame joins the still board.
      const Footprint* last = last_known ? find(drawn_, f.renderer) : nullptr;
      if (last && last->look == f.look) continue;
      f.item->moving = true;
      movers_.push_back(f);
    }
    // Over a large part of the screen (the balls of a board coming in), drawing the movers
    // and all they reach again costs more than the board there: it is drawn as it is.
    if (!movers_.empty() && movers_box().area() * 4 > static_cast<long>(viewport_.x) * viewport_.y) {
      for (DrawItem& item : opaque_) item.moving = false;
      movers_.clear();
    }
  }
  still_next_.clear();
  for (const Footprint& f : prepared_)
    if (!f.item || !f.item->moving) still_next_.push_back(f);
  if (comparable) differences(still_, still_next_, still_changes);
  else still_changes.add_whole();
  split_taken_ = true;
}

void GlRenderer::draw_movers(const DamageRegion& region) {
  if (!ready_ || !camera_ || movers_.empty() || region.empty()) return;
  // Inside the movers' box every opaque mesh that reaches into it is drawn again, with them
  // and in the order of the whole frame, on a depth cleared there: so each pixel shows the
  // nearest (of two at one depth, the later one), as the whole frame does. Then the glass and
  // water that reach into the box are blended again, on those meshes' pixels only.
  const DamageRegion::Rect box = movers_box();
  build_batches([&box](const DrawItem& item) { return item.moving || touches(item.min, item.max, box); });
  for (const Batch& b : batches_) build_program(b.program);
  glViewport(0, 0, viewport_.x, viewport_.y);
  set_frame_uniforms(*camera_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  for (const DamageRegion::Rect& damaged : region.rects()) {
    const DamageRegion::Rect r{glm::max(damaged.min, box.min), glm::min(damaged.max, box.max)};
    if (r.empty()) continue;
    glScissor(r.min.x, viewport_.y - r.max.y, r.max.x - r.min.x, r.max.y - r.min.y);
    // Depth and stencil are cleared in the box by the backdrop's quad on the far plane, with
    // no colour written: a scissored clear is drawn by the driver with a program of its own.
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    draw_backdrop(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    // The opaque meshes, marking the pixels they take...
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    draw_batches(0, opaque_batches_);
    // ...then, on those pixels only, the glass and water nearer than them.
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_batches(opaque_batches_, batches_.size());
  }
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderer::draw_frame(const DamageRegion* region) {
  stats_ = {};
  if (!ready_ || (region && region->empty())) return;
  glViewport(0, 0, viewport_.x, viewport_.y);
  if (region && !boxes_) footprints(prepared_);
  if (camera_) {
    // Only what can touch the region, and not the movers (drawn over the still board).
    build_batches([region](const DrawItem& item) {
      if (item.moving) return false;
      if (!region || region->whole()) return true;
      for (const DamageRegion::Rect& r : region->rects())
        if (touches(item.min, item.max, r)) return true;
      return false;
    });
    for (const Batch& b : batches_) build_program(b.program);
    set_frame_uniforms(*camera_);
  }
  if (!region || region->whole()) {
    draw_passes(false);
  } else {
    // Each rectangle is the whole frame drawn again, the rasteriser skipping every pixel
    // outside it: the same pixels as a full frame there, at a fraction of the fill.
    glEnable(GL_SCISSOR_TEST);
    for (const DamageRegion::Rect& r : region->rects()) {
      glScissor(r.min.x, viewport_.y - r.max.y, r.max.x - r.min.x, r.max.y - r.min.y);
      draw_passes(true);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(0);
  if (++frames_ % kSweepInterval == 0) meshes_.sweep();
}

void GlRenderer::damage(DamageRegion& region) {
  footprints(prepared_);
  damage_taken_ = true;
  if (!drawn_valid_ || global_signature() != drawn_global_) {
    region.add_whole();
    return;
  }
  differences(drawn_, prepared_, region);
}

void GlRenderer::differences(const std::vector<Footprint>& from, const std::vector<Footprint>& to,
                             DamageRegion& region) {
  // Both lists are sorted by renderer: a walk finds the items that came, went or changed.
  // Particles (null renderer) sort first and always count as changed.
  std::size_t i = 0, j = 0;
  auto add = [&region](const Footprint& f) { region.add(f.min, f.max); };
  while (i < from.size() || j < to.size()) {
    if (j == to.size() || (i < from.size() && std::less<>{}(from[i].renderer, to[j].renderer))) {
      add(from[i++]);
    } else if (i == from.size() || std::less<>{}(to[j].renderer, from[i].renderer)) {
      add(to[j++]);
    } else {
      if (!from[i].renderer || from[i].look != to[j].look) {
        add(from[i]);
        add(to[j]);
      }
      ++i;
      ++j;
    }
    if (region.whole()) return;
  }
}

void GlRenderer::footprints(std::vector<Footprint>& out) {
  out.clear();
  boxes_ = true;
  if (!camera_) return;
  const glm::mat4 view_proj = camera_->projection_matrix(viewport_) * camera_->view_matrix();
  const glm::vec2 size(viewport_);
  // The screen box of a world box: its eight corners projected. A corner at or behind the
  // eye cannot be placed, and gives a box that fills the screen.
  auto place = [&](const Bounds& box, const glm::mat4& model, glm::vec2& lo, glm::vec2& hi) {
    const glm::mat4 m = view_proj * model;
    lo = glm::vec2(std::numeric_limits<float>::max());
    hi = -lo;
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 p((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                        (c & 4) ? box.max.z : box.min.z);
      const glm::vec4 clip = m * glm::vec4(p, 1.f);
      if (clip.w <= 1e-5f) {
        lo = glm::vec2(0.f);
        hi = size;
        return;
      }
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      const glm::vec2 px{(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
      lo = glm::min(lo, px);
      hi = glm::max(hi, px);
    }
  };
  for (auto* items : {&opaque_, &transparent_})
    for (DrawItem& item : *items) {
      const Mesh& mesh = *item.renderer->drawn_mesh();
      FrameSignature look;
      look.add(mesh.uid());
      look.add(mesh.version());
      look.add(item.material);
      look.add(item.material->color());
      look.add(item.material->glossiness());
      look.add(item.program);
      look.add(item.model);
      look.add(item.order);
      look.add(item.seq);
      look.add(items == &transparent_);
      Footprint& f = out.emplace_back();
      f.renderer = item.renderer;
      f.look = look.value();
      f.item = &item;
      place(mesh.bounds(), item.model, f.min, f.max);
      item.min = f.min;
      item.max = f.max;
    }
  for (const auto* particles : {&confetti_, &sparks_})
    for (const ParticleInstance& p : *particles) {
      // A quad of the particle's size turned any way about its centre: a cube around it holds it.
      const glm::vec3 c(p.center_size);
      const float r = p.center_size.w;
      Footprint& f = out.emplace_back();
      f.renderer = nullptr;
      f.look = 0;
      f.item = nullptr;
      place(Bounds{c - glm::vec3(r), c + glm::vec3(r)}, glm::mat4(1.f), f.min, f.max);
    }
  std::sort(out.begin(), out.end(),
            [](const Footprint& a, const Footprint& b) { return std::less<>{}(a.renderer, b.renderer); });
}

void GlRenderer::draw_passes(bool scissored) {
  const Camera* camera = camera_;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  if (scissored) {
    // Inside a scissor box a clear is drawn by the driver with a program of its own (a
    // software GL keeps the machine code of every program and state it draws with): there
    // the backdrop, drawn first over the whole box on the far plane, clears colour and depth.
    draw_backdrop(true);
    glDepthFunc(GL_LEQUAL);
    if (camera) draw_batches(0, opaque_batches_);
  } else {
    glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    if (camera) draw_batches(0, opaque_batches_);
    // After the opaque pass, so the depth test skips every pixel a ball already covers.
    draw_backdrop(false);
  }
  if (flush_after_opaque_) glFlush();
  if (camera) {
    glEnable(GL_BLEND);
    // Colour blends over what is behind; destination alpha stays opaque for screenshots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_batches(opaque_batches_, batches_.size());
    draw_particles();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::draw_backdrop(bool as_clear) {
  backdrop_.use();
  set_vec3(backdrop_top_, backdrop_colors_[0]);
  set_vec3(backdrop_bottom_, backdrop_colors_[1]);
  glUniform1f(backdrop_glow_, backdrop_glow_value_);
  glUniform1f(backdrop_aspect_, static_cast<float>(viewport_.x) / static_cast<float>(viewport_.y));
  glUniform4fv(backdrop_tint_loc_, 1, glm::value_ptr(backdrop_tint_));
  const GlMesh& quad = meshes_.prepare(backdrop_mesh_);
  // The quad sits on the far plane. As the clear it takes every pixel, colour and depth;
  // after the opaque pass it fills only what that left empty.
  glDepthFunc(as_clear ? GL_ALWAYS : GL_LEQUAL);
  glDepthMask(as_clear ? GL_TRUE : GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(quad.vao);
  glDrawElements(GL_TRIANGLES, quad.index_count, GL_UNSIGNED_INT, nullptr);
  glEnable(GL_CULL_FACE);
  ++stats_.draw_calls;
}

void GlRenderer::collect(std::span<Scene* const> scenes, const Camera& camera) {
  opaque_.clear();
  transparent_.clear();
  confetti_.clear();
  sparks_.clear();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().rotation() * glm::vec3(0.f, 0.f, -1.f);

  for (Scene* scene : scenes) scene->each<MeshRenderer>([&](const MeshRenderer& renderer) {
    const MeshRenderer* r = &renderer;
    const Mesh* mesh = r->drawn_mesh().get();
    const Material* material = r->material().get();
    if (!mesh || !material || mesh->indices().empty() || !r->is_active()) return;
    DrawItem item{r, material, r->transform().world_matrix(), 0.f, r->sorting_order(),
                  r->creation_seq(), kLit};
    switch (material->kind()) {
      case MaterialKind::Lit: item.program = kLit; break;
      case MaterialKind::Glass: item.program = kGlass; break;
      case MaterialKind::Water: item.program = kWater; break;
      case MaterialKind::Unlit: item.program = kUnlit; break;
      case MaterialKind::Metal: item.program = kMetal; break;
      case MaterialKind::Marble: item.program = kMarble; break;
      case MaterialKind::Face: item.program = kFace; break;
      case MaterialKind::Glow: item.program = kGlow; break;
    }
    if (!material->is_transparent()) {
      opaque_.push_back(item);
      return;
    }
    glm::vec3 centre = glm::vec3(item.model * glm::vec4(mesh->bounds().center(), 1.f));
    item.depth = glm::dot(centre - eye, forward);
    if (material->kind() == MaterialKind::Glass) {
      // A glass body is drawn after what stands inside it (water): its near wall must lie
      // over it. The far wall's inner face gets drawn over the water too, which at the
      // glass's low face-on opacity does not show.
      glm::vec3 size = mesh->bounds().transformed(item.model).size();
      item.depth -= 0.5f * std::min(size.x, size.z);
    }
    transparent_.push_back(item);
  });
  for (Scene* scene : scenes) scene->each<ParticleEffect>([&](const ParticleEffect& fx) {
    if (fx.alive_count() == 0 || !fx.is_active()) return;
    if (fx.node().find_in_parents<Canvas>()) return;  // the interface draws its own
    auto& out = fx.def().style == ParticleStyle::Confetti ? confetti_ : sparks_;
    for (const Particle& p : fx.particles())
      out.push_back({glm::vec4(p.position, p.size), p.color, glm::vec2(p.angle, p.age / p.lifetime)});
  });
  // Scenes are visited one after the other; creation order breaks ties so frames are stable. Opaque
  // surfaces of one mesh sit together, so they draw as one instanced call whatever their
  // material.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.program != b.program) return a.program < b.program;
    const std::uint64_t ma = a.renderer->drawn_mesh()->uid(), mb = b.renderer->drawn_mesh()->uid();
    if (ma != mb) return ma < mb;
    return a.seq < b.seq;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.seq < b.seq;
  });
}

void GlRenderer::set_frame_uniforms(const Camera& camera) {
  const glm::mat4 view_proj = camera.projection_matrix(viewport_) * camera.view_matrix();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 light = glm::normalize(lighting_.direction);
  for (int i = 0; i < kProgramCount; ++i) {
    if (!programs_[i].id()) continue;
    programs_[i].use();
    glUniformMatrix4fv(loc_[i].view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    set_vec3(loc_[i].camera_pos, eye);
    set_vec3(loc_[i].light_dir, light);
    set_vec3(loc_[i].light_color, lighting_.color);
    set_vec3(loc_[i].sky, lighting_.sky);
    set_vec3(loc_[i].ground, lighting_.ground);
  }
  if ((confetti_.empty() && sparks_.empty()) || !build_particles()) return;
  particles_.use();
  glUniformMatrix4fv(particle_view_proj_, 1, GL_FALSE, glm::value_ptr(view_proj));
  const glm::quat r = camera.transform().rotation();
  set_vec3(particle_right_, r * glm::vec3(1.f, 0.f, 0.f));
  set_vec3(particle_up_, r * glm::vec3(0.f, 1.f, 0.f));
}

template <class Keep>
void GlRenderer::build_batches(Keep keep) {
  instances_.clear();
  batches_.clear();
  // Runs of one mesh and one program in draw order become one call; the instances of a call are
  // drawn in order, so blending back to front is the same as with one call per surface.
  auto add = [this, &keep](const std::vector<DrawItem>& items) {
    bool fresh = true;  // the passes never share a call
    for (const DrawItem& item : items) {
      if (!keep(item)) continue;
      const Mesh* mesh = item.renderer->drawn_mesh().get();
      if (fresh || batches_.back().program != item.program ||
          batches_.back().renderer->drawn_mesh().get() != mesh) {
        fresh = false;
        batches_.push_back({item.renderer, item.program, static_cast<GLsizei>(instances_.size()), 0});
      }
      Instance& in = instances_.emplace_back();
      std::memcpy(in.model, glm::value_ptr(item.model), sizeof in.model);
      const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
      std::memcpy(in.normal, glm::value_ptr(normal), sizeof in.normal);
      std::memcpy(in.color, glm::value_ptr(item.material->color()), sizeof in.color);
      in.gloss = item.material->glossiness();
      ++batches_.back().count;
    }
  };
  add(opaque_);
  opaque_batches_ = batches_.size();
  add(transparent_);
  if (instances_.empty()) return;

  instance_slot_ = (instance_slot_ + 1) % kInstanceBuffers;
  const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffers_[instance_slot_]);
  GLsizeiptr& capacity = instance_capacity_[instance_slot_];
  if (bytes > capacity) {
    capacity = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlRenderer::draw_batches(std::size_t first, std::size_t end) {
  if (first >= end) return;
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  auto at = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  int used = -1;
  for (std::size_t i = first; i < end; ++i) {
    const Batch& b = batches_[i];
    if (!programs_[b.program].id()) continue;  // its program failed to build (logged)
    const GlMesh& gpu = meshes_.prepare(b.renderer->drawn_mesh());
    if (b.program != used) {
      programs_[b.program].use();
      used = b.program;
    }
    glBindVertexArray(gpu.vao);
    // After prepare(), which may bind the mesh's own buffers.
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffers_[instance_slot_]);
    // ES 3.0 has no base instance: the instance attributes of the mesh's vertex array are
    // pointed at this batch's first instance.
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
      const GLuint a = kModelAttribute + c;
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride,
                            at(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    }
    for (GLuint c = 0; c < 3; ++c) {
      const GLuint a = kNormalMatrixAttribute + c;
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
      glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, stride,
                            at(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
    }
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribDivisor(kColorAttribute, 1);
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          at(base + offsetof(Instance, color)));
    glEnableVertexAttribArray(kGlossAttribute);
    glVertexAttribDivisor(kGlossAttribute, 1);
    glVertexAttribPointer(kGlossAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                          at(base + offsetof(Instance, gloss)));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats_.draw_calls;
    stats_.meshes_drawn += b.count;
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlRenderer::draw_particles() {
  const std::size_t total = confetti_.size() + sparks_.size();
  if (total == 0 || !particles_.id()) return;
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  const auto bytes = static_cast<GLsizeiptr>(total * sizeof(ParticleInstance));
  glBindBuffer(GL_ARRAY_BUFFER, particle_instances_);
  if (bytes > particle_capacity_) {
    particle_capacity_ = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, particle_capacity_, nullptr, GL_STREAM_DRAW);
  }
  const auto confetti_bytes = static_cast<GLsizeiptr>(confetti_.size() * sizeof(ParticleInstance));
  if (!confetti_.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, confetti_bytes, confetti_.data());
  if (!sparks_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, confetti_bytes, bytes - confetti_bytes, sparks_.data());

  particles_.use();
  glBindVertexArray(particle_vao_);
  glDisable(GL_CULL_FACE);
  auto point_at = [&](std::size_t first) {
    // ES 3.0 has no base instance, so each batch re-points the instance attributes.
    const std::size_t base = first * sizeof(ParticleInstance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ParticleInstance, center_size)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ParticleInstance, color)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ParticleInstance, angle_life)));
  };
  if (!confetti_.empty()) {
    point_at(0);
    glUniform1f(particle_confetti_, 1.f);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(confetti_.size()));
    ++stats_.draw_calls;
  }
  if (!sparks_.empty()) {
    point_at(confetti_.size());
    glUniform1f(particle_confetti_, 0.f);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sparks_.size()));
    ++stats_.draw_calls;
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnable(GL_CULL_FACE);
  stats_.particles_drawn = static_cast<int>(total);
}

}  // namespace gt
