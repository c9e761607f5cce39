#include "look/theme_look.h"

#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"

namespace gt {
namespace {

// The coarsest tessellations that still look round at phone sizes: every triangle costs on
// software renderers.
std::shared_ptr<Mesh> ball_mesh_of(BallShape shape, float r) {
  switch (shape) {
    case BallShape::Sphere: return make_sphere(r, 16, 10);
    // A sweet's lentil, as wide as a ball and two thirds as tall.
    case BallShape::Lentil: return make_ellipsoid({r * 1.08f, r * 0.72f, r * 1.08f}, 16, 10);
    case BallShape::Cube: return make_rounded_cube(r * 0.86f, 5.f, 16, 12);
    case BallShape::Gem: return make_gem(r * 1.08f, 9);
  }
  return make_sphere(r, 16, 10);
}

struct Surface {
  MaterialKind kind;
  float glossiness;
};

Surface surface_of(const Theme& theme) {
  switch (theme.finish) {
    case BallFinish::Glossy: return {MaterialKind::Lit, theme.shape == BallShape::Gem ? 0.95f : 0.85f};
    case BallFinish::Matte: return {MaterialKind::Lit, 0.1f};
    case BallFinish::Metal: return {MaterialKind::Metal, 0.8f};
    case BallFinish::Marble: return {MaterialKind::Marble, 1.f};
    case BallFinish::Face: return {MaterialKind::Face, 0.6f};
    case BallFinish::Glow: return {MaterialKind::Glow, 0.5f};
  }
  return {MaterialKind::Lit, 0.85f};
}

std::shared_ptr<Mesh> tube_mesh_of(TubeStyle style, const BoardGeometry& board) {
  if (style == TubeStyle::TestTube) return make_tube({board.tube_radius, board.tube_height, 0.018f, 18, 4});
  // Outlines are in radii of the classic tube; its height sets the rim.
  VesselShape shape;
  const float unit = board.tube_radius;
  for (const glm::vec2& p : tube_outline(style)) shape.outline.push_back(p * unit);
  shape.wall = 0.02f;
  shape.floor = tube_floor(style) * unit;
  shape.segments = 18;
  return make_vessel(shape);
}

}  // namespace

ThemeLook::ThemeLook(const Theme& theme, const BoardGeometry& board)
    : theme_(&theme),
      ball_mesh_(ball_mesh_of(theme.shape, board.ball_radius)),
      tube_mesh_(tube_mesh_of(theme.tube, board)),
      glass_(Material::create({std::string(theme.id) + "_glass", MaterialKind::Glass, theme.glass, 0.9f})) {
  const Surface surface = surface_of(theme);
  balls_.reserve(theme.balls.size() + 1);
  balls_.push_back(Material::create({std::string(theme.id) + "_ball0", surface.kind, {0.5f, 0.5f, 0.5f, 1.f}, surface.glossiness}));
  for (std::size_t i = 0; i < theme.balls.size(); ++i)
    balls_.push_back(Material::create({std::string(theme.id) + "_ball" + std::to_string(i + 1), surface.kind,
                                       theme.balls[i], surface.glossiness}));
}

std::span<const ThemeLook> ThemeLook::all(const BoardGeometry& board) {
  static const std::vector<ThemeLook> looks = [&board] {
    std::vector<ThemeLook> out;
    for (const Theme& t : themes()) out.emplace_back(t, board);
    // Themes of one ball shape or one tube style draw one mesh: every pooled ball keeps a
    // rubber copy of each distinct ball mesh, so a mesh per theme cost a copy per ball.
    for (std::size_t i = 0; i < out.size(); ++i)
      for (std::size_t j = 0; j < i; ++j) {
        if (out[j].theme_->shape == out[i].theme_->shape) out[i].ball_mesh_ = out[j].ball_mesh_;
        if (out[j].theme_->tube == out[i].theme_->tube) out[i].tube_mesh_ = out[j].tube_mesh_;
      }
    return out;
  }();
  return looks;
}

}  // namespace gt
