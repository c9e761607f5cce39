#include "board/ball_symbols.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/ball.h"
#include "platform/core/node.h"
#include "platform/prefs/preferences.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/core/scene.h"

namespace gt {
namespace {

constexpr float kPi = 3.14159265f;
// The symbol's reach as a share of the ball face's half size.
constexpr float kFaceShare = 0.7f;
using glm::vec2;

// A flat shape built from convex pieces and strips, facing +z.
class Shape {
 public:
  /// A convex polygon, points in order.
  Shape& convex(const std::vector<vec2>& points) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (vec2 p : points) add(p);
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) triangle(base, base + i, base + i + 1);
    return *this;
  }
  Shape& disc(vec2 c, float r, int segments = 24) { return convex(circle(c, r, r, 0.f, 2.f * kPi, segments)); }
  /// A rectangle of half size `half` around `c`, turned by `angle` radians.
  Shape& bar(vec2 c, vec2 half, float angle = 0.f) {
    const vec2 x{std::cos(angle), std::sin(angle)}, y{-x.y, x.x};
    return convex({c - x * half.x - y * half.y, c + x * half.x - y * half.y, c + x * half.x + y * half.y,
                   c - x * half.x + y * half.y});
  }
  /// A band between two curves sampled at the same steps.
  Shape& strip(const std::vector<vec2>& outer, const std::vector<vec2>& inner) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < outer.size(); ++i) {
      add(outer[i]);
      add(inner[i]);
    }
    for (std::uint32_t i = 0; i + 1 < outer.size(); ++i) {
      triangle(base + 2 * i, base + 2 * i + 1, base + 2 * i + 2);
      triangle(base + 2 * i + 1, base + 2 * i + 3, base + 2 * i + 2);
    }
    return *this;
  }
  static std::vector<vec2> circle(vec2 c, float rx, float ry, float from, float to, int segments) {
    std::vector<vec2> out;
    for (int i = 0; i <= segments; ++i) {
      float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
      out.push_back(c + vec2(rx * std::cos(a), ry * std::sin(a)));
    }
    return out;
  }
  std::shared_ptr<Mesh> mesh(const char* name) {
    return std::make_shared<Mesh>(name, std::move(vertices_), std::move(indices_));
  }

 private:
  void add(vec2 p) { vertices_.push_back({glm::vec3(p, 0.f), glm::vec3(0.f, 0.f, 1.f), p * 0.5f + 0.5f}); }
  // Counter-clockwise seen from +z, whatever order the points came in.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = vertices_[a].position, pb = vertices_[b].position, pc = vertices_[c].position;
    const bool ccw = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x) > 0.f;
    indices_.insert(indices_.end(), {a, ccw ? b : c, ccw ? c : b});
  }
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

std::vector<std::shared_ptr<Mesh>> make_shapes() {
  std::vector<std::shared_ptr<Mesh>> out;
  // Twelve shapes that stay apart at a ball's size on a phone: filled and hollow, round and
  // cornered, up and down, one piece and two. Each covers about the same area (1.1 to 1.3 of
  // these units), so none reads as a speck beside the others.
  out.push_back(Shape().disc({0.f, 0.f}, 0.63f, 32).mesh("SymbolCircle"));
  out.push_back(Shape().convex({{0.f, 0.9f}, {-0.85f, -0.62f}, {0.85f, -0.62f}}).mesh("SymbolTriangle"));
  out.push_back(Shape().bar({0.f, 0.f}, {0.57f, 0.57f}).mesh("SymbolSquare"));
  {
    Shape star;
    std::vector<vec2> inner;
    for (int i = 0; i < 5; ++i) {
      float a = kPi / 2.f + static_cast<float>(i) * 2.f * kPi / 5.f;
      float b = a + kPi / 5.f;
      inner.push_back(0.45f * vec2(std::cos(b), std::sin(b)));
      float prev = a - kPi / 5.f;
      star.convex({1.02f * vec2(std::cos(a), std::sin(a)), 0.45f * vec2(std::cos(prev), std::sin(prev)),
                   0.45f * vec2(std::cos(b), std::sin(b))});
    }
    out.push_back(star.convex(inner).mesh("SymbolStar"));
  }
  out.push_back(Shape()
                    .disc({-0.4f, 0.3f}, 0.37f)
                    .disc({0.4f, 0.3f}, 0.37f)
                    .convex({{-0.74f, 0.16f}, {0.74f, 0.16f}, {0.f, -0.82f}})
                    .mesh("SymbolHeart"));
  out.push_back(Shape().bar({0.f, 0.f}, {0.9f, 0.2f}, kPi / 4.f).bar({0.f, 0.f}, {0.9f, 0.2f}, -kPi / 4.f)
                    .mesh("SymbolCross"));
  out.push_back(Shape().bar({0.f, 0.f}, {0.9f, 0.2f}).bar({0.f, 0.f}, {0.2f, 0.9f}).mesh("SymbolPlus"));
  out.push_back(Shape().convex({{0.f, 0.95f}, {-0.62f, 0.f}, {0.f, -0.95f}, {0.62f, 0.f}}).mesh("SymbolDiamond"));
  out.push_back(Shape()
                    .strip(Shape::circle({0.f, 0.f}, 0.85f, 0.85f, 0.f, 2.f * kPi, 28),
                           Shape::circle({0.f, 0.f}, 0.48f, 0.48f, 0.f, 2.f * kPi, 28))
                    .mesh("SymbolRing"));
  out.push_back(Shape()
                    .strip(Shape::circle({0.f, 0.f}, 0.9f, 0.9f, kPi / 2.f, 3.f * kPi / 2.f, 20),
                           Shape::circle({0.38f, 0.f}, 0.5f, 0.8f, kPi / 2.f, 3.f * kPi / 2.f, 20))
                    .mesh("SymbolCrescent"));
  out.push_back(Shape().bar({0.f, 0.36f}, {0.85f, 0.2f}).bar({0.f, -0.36f}, {0.85f, 0.2f}).mesh("SymbolBars"));
  out.push_back(Shape()
                    .bar({-0.38f, 0.02f}, {0.56f, 0.27f}, kPi / 4.f)
                    .bar({0.38f, 0.02f}, {0.56f, 0.27f}, -kPi / 4.f)
                    .mesh("SymbolChevron"));
  return out;
}

}  // namespace

void BallSymbols::on_instance_create() { enabled_ = Preferences::main().get_int(kKey, 0) == 1; }

void BallSymbols::set_enabled(bool on) {
  enabled_ = on;
  Preferences::main().set_int(kKey, on ? 1 : 0);
}

const std::shared_ptr<Mesh>& BallSymbols::mesh_for(int32_t colour) {
  static const std::vector<std::shared_ptr<Mesh>> shapes = make_shapes();
  const int32_t i = colour < 1 ? 0 : (colour - 1) % kShapes;
  return shapes[static_cast<std::size_t>(i)];
}

const std::shared_ptr<Material>& BallSymbols::ink_for(const glm::vec4& ball) {
  static const std::shared_ptr<Material> dark =
      Material::create({"SymbolDark", MaterialKind::Unlit, {0.05f, 0.05f, 0.08f, 1.f}, 0.f});
  static const std::shared_ptr<Material> light =
      Material::create({"SymbolLight", MaterialKind::Unlit, {1.f, 1.f, 1.f, 1.f}, 0.f});
  // Relative luminance: ink of the other end of the scale.
  const float luminance = 0.2126f * ball.r + 0.7152f * ball.g + 0.0722f * ball.b;
  return luminance > 0.5f ? dark : light;
}

void BallSymbol::on_frame() {
  if (!symbol) return;
  if (!ball_) {
    ball_ = node().get<Ball>();
    body_ = node().get<MeshRenderer>();
    ink_ = symbol->get<MeshRenderer>();
    if (!ball_ || !body_ || !ink_) return;
  }
  const bool on = symbols->enabled();
  const Material* material = body_->material().get();
  const Mesh* body = body_->mesh().get();
  if (on == shown_ && ball_->ID == colour_ && material == material_ && body == body_mesh_) return;
  shown_ = on;
  colour_ = ball_->ID;
  material_ = material;
  symbol->set_active(on);
  if (body != body_mesh_ && body) {
    // Every ball shape of every theme: just in front of its face.
    const Bounds& b = body->bounds();
    // A flat ball (a gem seen from the side) still gets a symbol that can be read, overlapping
    // its outline a little.
    const glm::vec2 half = glm::vec2(b.max - b.min) * 0.5f;
    const float face = std::max(std::min(half.x, half.y), 0.75f * std::max(half.x, half.y));
    // Far enough in front that a flat face (a sugar cube's) squashed by the rubber effect
    // never cuts a notch into the ink.
    symbol->transform().set_local_position({0.f, 0.f, b.max.z + face * 0.1f});
    symbol->transform().set_local_scale(glm::vec3(face * kFaceShare));
  }
  body_mesh_ = body;
  if (!on) return;
  ink_->set_mesh(BallSymbols::mesh_for(colour_));
  ink_->set_material(BallSymbols::ink_for(material ? material->color() : glm::vec4(0.5f)));
}

}  // namespace gt
