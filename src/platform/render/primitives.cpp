#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace gt {
namespace {

// A point of a profile in the (radius, height) half-plane, with its normal in that plane.
struct ProfilePoint {
  float r;
  float y;
  float nr;
  float ny;
};

// Sweeps profile strips around the y axis. Faces are front-facing on the side the normal
// points to, provided each strip runs with its normal on its left-hand (travel rotated +90
// degrees in the (r, y) plane), which is how every profile below is laid out.
class Lathe {
 public:
  // uv.y is (y - base) / height.
  Lathe(int segments, float base, float height)
      : segments_(std::max(3, segments)), base_(base), height_(height) {}

  void add_strip(const std::vector<ProfilePoint>& strip) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const auto cols = static_cast<std::uint32_t>(segments_ + 1);
    for (const ProfilePoint& p : strip) {
      for (int j = 0; j <= segments_; ++j) {
        float phi = 2.f * std::numbers::pi_v<float> * static_cast<float>(j) /
                    static_cast<float>(segments_);
        float c = std::cos(phi), s = std::sin(phi);
        Vertex v;
        v.position = {p.r * c, p.y, p.r * s};
        v.normal = glm::normalize(glm::vec3{p.nr * c, p.ny, p.nr * s});
        v.uv = {static_cast<float>(j) / static_cast<float>(segments_),
                height_ > 0.f ? (p.y - base_) / height_ : 0.f};
        vertices_.push_back(v);
      }
    }
    for (std::uint32_t k = 0; k + 1 < strip.size(); ++k) {
      for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments_); ++j) {
        std::uint32_t a = base + k * cols + j, b = a + cols, c = b + 1, d = a + 1;
        indices_.insert(indices_.end(), {a, c, b, a, d, c});
      }
    }
  }

  std::shared_ptr<Mesh> build(std::string name) {
    return std::make_shared<Mesh>(std::move(name), std::move(vertices_), std::move(indices_));
  }

 private:
  int segments_;
  float base_;
  float height_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

constexpr float kPi = std::numbers::pi_v<float>;

// Quarter circle of the rounded bottom: centre (0, cy), radius r, from angle a0 to a1 where
// angle 0 is the lowest point and pi/2 the side. `inward` flips the normal.
void append_bottom_arc(std::vector<ProfilePoint>& out, float cy, float r, int rings, float a0,
                       float a1, bool inward) {
  rings = std::max(2, rings);
  for (int i = 0; i <= rings; ++i) {
    // The last step lands exactly on a1 so a pole collapses to a single point.
    float a = i == rings ? a1 : a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(rings);
    float sr = std::sin(a), cr = std::cos(a);
    ProfilePoint p{r * sr, cy - r * cr, sr, -cr};
    if (inward) {
      p.nr = -p.nr;
      p.ny = -p.ny;
    }
    out.push_back(p);
  }
}

}  // namespace

std::shared_ptr<Mesh> make_sphere(float radius, int segments, int rings) {
  rings = std::max(2, rings);
  std::vector<ProfilePoint> strip;
  for (int i = 0; i <= rings; ++i) {
    float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
    float s = std::sin(t), c = std::cos(t);
    strip.push_back({radius * s, radius * c, s, c});
  }
  Lathe lathe(segments, -radius, 2.f * radius);
  lathe.add_strip(strip);
  return lathe.build("Sphere");
}

std::shared_ptr<Mesh> make_capsule(float radius, float length, int segments, int rings) {
  rings = std::max(2, rings);
  const float half = std::max(length, 0.f) * 0.5f;
  // Down the outside from the top pole: the top cap, the straight side, the bottom cap.
  std::vector<ProfilePoint> strip;
  for (int i = 0; i <= rings; ++i) {
    float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    strip.push_back({radius * std::sin(t), half + radius * std::cos(t), std::sin(t), std::cos(t)});
  }
  for (int i = 0; i <= rings; ++i) {
    float t = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    strip.push_back({radius * std::sin(t), -half + radius * std::cos(t), std::sin(t), std::cos(t)});
  }
  Lathe lathe(segments, -half - radius, 2.f * (half + radius));
  lathe.add_strip(strip);
  return lathe.build("Capsule");
}

std::shared_ptr<Mesh> make_cone(float bottom_radius, float top_radius, float height, int segments) {
  const float h = std::max(height, 0.001f);
  const float rb = std::max(bottom_radius, 0.f), rt = std::max(top_radius, 0.f);
  // The side's normal in the (r, y) plane: the slope rotated outwards.
  glm::vec2 n = glm::normalize(glm::vec2(h, rb - rt));
  Lathe lathe(segments, 0.f, h);
  // Separate strips keep the rims sharp.
  if (rt > 0.f) lathe.add_strip({{0.f, h, 0.f, 1.f}, {rt, h, 0.f, 1.f}});
  lathe.add_strip({{rt, h, n.x, n.y}, {rb, 0.f, n.x, n.y}});
  lathe.add_strip({{rb, 0.f, 0.f, -1.f}, {0.f, 0.f, 0.f, -1.f}});
  return lathe.build("Cone");
}

std::shared_ptr<Mesh> make_tube(const TubeShape& shape) {
  const float r = shape.radius;
  const float wall = std::clamp(shape.wall, 0.001f, r * 0.5f);
  const float h = std::max(shape.height, r);
  const float inner = r - wall;
  // One smooth strip: up the inside from the inner bottom, over the rounded lip, down the
  // outside to the outer bottom. Normals are continuous all the way round.
  std::vector<ProfilePoint> strip;
  append_bottom_arc(strip, r, inner, shape.bottom_rings, 0.f, kPi / 2.f, true);
  strip.push_back({inner, h, -1.f, 0.f});
  const int lip = 4;
  for (int i = 1; i < lip; ++i) {
    float b = kPi * static_cast<float>(i) / static_cast<float>(lip);
    strip.push_back({r - wall * 0.5f - wall * 0.5f * std::cos(b), h + wall * 0.5f * std::sin(b),
                     -std::cos(b), std::sin(b)});
  }
  strip.push_back({r, h, 1.f, 0.f});
  append_bottom_arc(strip, r, r, shape.bottom_rings, kPi / 2.f, 0.f, false);
  Lathe lathe(shape.segments, 0.f, h);
  lathe.add_strip(strip);
  return lathe.build("Tube");
}

std::shared_ptr<Mesh> make_vessel(const VesselShape& shape) {
  const std::vector<glm::vec2>& o = shape.outline;
  if (o.size() < 2) return std::make_shared<Mesh>("Vessel", std::vector<Vertex>{}, std::vector<std::uint32_t>{});
  const std::size_t n = o.size();
  const float wall = std::max(shape.wall, 0.001f);
  // Outward normals: the direction of travel up the outline, turned clockwise.
  std::vector<glm::vec2> normal(n);
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec2 t = o[std::min(i + 1, n - 1)] - o[i > 0 ? i - 1 : 0];
    t = glm::length(t) > 0.f ? glm::normalize(t) : glm::vec2(0.f, 1.f);
    normal[i] = {t.y, -t.x};
  }
  // As the tube: up the inside, over the lip, down the outside.
  std::vector<ProfilePoint> strip;
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec2 p = o[i] - normal[i] * wall;
    p.x = i == 0 ? 0.f : std::max(p.x, 0.f);
    glm::vec2 nn = -normal[i];
    if (p.y < shape.floor) {
      p.y = shape.floor;  // the inside of a thick base is flat
      nn = {0.f, 1.f};
    }
    strip.push_back({p.x, p.y, nn.x, nn.y});
  }
  const glm::vec2 out = normal.back();
  const glm::vec2 up{-out.y, out.x};
  const glm::vec2 centre = o.back() - out * (wall * 0.5f);
  const int lip = 4;
  for (int i = 1; i < lip; ++i) {
    float b = kPi * static_cast<float>(i) / static_cast<float>(lip);
    glm::vec2 dir = -std::cos(b) * out + std::sin(b) * up;
    glm::vec2 p = centre + dir * (wall * 0.5f);
    strip.push_back({p.x, p.y, dir.x, dir.y});
  }
  for (std::size_t i = n; i-- > 0;) strip.push_back({o[i].x, o[i].y, normal[i].x, normal[i].y});
  Lathe lathe(shape.segments, 0.f, o.back().y);
  lathe.add_strip(strip);
  return lathe.build("Vessel");
}

std::shared_ptr<Mesh> make_ellipsoid(glm::vec3 radii, int segments, int rings) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  const auto cols = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i <= rings; ++i) {
    float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
    for (int j = 0; j <= segments; ++j) {
      float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      glm::vec3 unit{std::sin(t) * std::cos(phi), std::cos(t), std::sin(t) * std::sin(phi)};
      // The normal of a stretched sphere is the unit normal divided by the stretch.
      v.push_back({unit * radii, glm::normalize(unit / radii),
                   {static_cast<float>(j) / static_cast<float>(segments), 1.f - static_cast<float>(i) / static_cast<float>(rings)}});
    }
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rings); ++i)
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
      std::uint32_t a = i * cols + j, b = a + cols, c = b + 1, d = a + 1;
      idx.insert(idx.end(), {a, c, b, a, d, c});
    }
  return std::make_shared<Mesh>("Ellipsoid", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> make_rounded_cube(float half, float roundness, int segments, int rings) {
  // Six gridded faces of a cube pushed out onto the superellipsoid: an even spread of
  // vertices, so the rounded edges are as smooth as the flat sides.
  const int grid = std::max(2, std::max(segments, rings) / 4);
  const float p = std::max(roundness, 2.f);
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : axes) {
    const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0.f, 0.f, -1.f) : glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 right = glm::cross(up, n);
    const auto base = static_cast<std::uint32_t>(v.size());
    for (int j = 0; j <= grid; ++j)
      for (int i = 0; i <= grid; ++i) {
        glm::vec2 f{static_cast<float>(i) / static_cast<float>(grid), static_cast<float>(j) / static_cast<float>(grid)};
        glm::vec3 d = glm::normalize(n + (f.x * 2.f - 1.f) * right + (f.y * 2.f - 1.f) * up);
        float len = std::pow(std::pow(std::abs(d.x), p) + std::pow(std::abs(d.y), p) + std::pow(std::abs(d.z), p), 1.f / p);
        glm::vec3 q = d / len;
        glm::vec3 g{std::copysign(std::pow(std::abs(q.x), p - 1.f), q.x),
                    std::copysign(std::pow(std::abs(q.y), p - 1.f), q.y),
                    std::copysign(std::pow(std::abs(q.z), p - 1.f), q.z)};
        v.push_back({q * half, glm::normalize(g), {f.x, (q.y + 1.f) * 0.5f}});
      }
    const auto cols = static_cast<std::uint32_t>(grid + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(grid); ++j)
      for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(grid); ++i) {
        std::uint32_t a = base + j * cols + i, b = a + 1, c = b + cols, d = a + cols;
        idx.insert(idx.end(), {a, b, c, a, c, d});
      }
  }
  return std::make_shared<Mesh>("RoundedCube", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> make_gem(float radius, int facets) {
  const float r = radius;
  // Top down (outward normals on the left of travel): table, crown, girdle, pavilion point.
  std::vector<ProfilePoint> strip = {{0.f, 0.62f * r, 0.f, 1.f},
                                     {0.58f * r, 0.62f * r, 0.f, 1.f},
                                     {r, 0.22f * r, 1.f, 0.f},
                                     {r, 0.08f * r, 1.f, 0.f},
                                     {0.f, -0.68f * r, 0.f, -1.f}};
  Lathe lathe(std::max(3, facets), -0.68f * r, 1.3f * r);
  lathe.add_strip(strip);
  std::shared_ptr<Mesh> smooth = lathe.build("Gem");
  // Every triangle gets its own corners with the facet's normal.
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  const auto& sv = smooth->vertices();
  const auto& si = smooth->indices();
  for (std::size_t t = 0; t + 2 < si.size(); t += 3) {
    Vertex a = sv[si[t]], b = sv[si[t + 1]], c = sv[si[t + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(n) < 1e-9f) continue;  // the collapsed rings at the table and the point
    n = glm::normalize(n);
    for (Vertex* corner : {&a, &b, &c}) {
      corner->normal = n;
      idx.push_back(static_cast<std::uint32_t>(v.size()));
      v.push_back(*corner);
    }
  }
  return std::make_shared<Mesh>("Gem", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> make_water(const WaterShape& shape) {
  const float r = shape.radius;
  const float h = std::max(shape.height, 0.001f);
  // A shallow body of water only fills part of the bottom bowl.
  const float top_angle = h >= r ? kPi / 2.f : std::acos(std::clamp((r - h) / r, -1.f, 1.f));
  const float edge = r * std::sin(top_angle);
  Lathe lathe(shape.segments, 0.f, h);
  // The flat top, then (with a hard edge) the side and the rounded bottom.
  lathe.add_strip({{0.f, h, 0.f, 1.f}, {edge, h, 0.f, 1.f}});
  std::vector<ProfilePoint> side;
  if (h > r) side.push_back({r, h, 1.f, 0.f});
  append_bottom_arc(side, r, r, shape.bottom_rings, top_angle, 0.f, false);
  lathe.add_strip(side);
  return lathe.build("Water");
}

std::shared_ptr<Mesh> combine_meshes(std::string name, std::span<const MeshPart> parts) {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  for (const MeshPart& part : parts) {
    if (!part.mesh) continue;
    const auto base = static_cast<std::uint32_t>(v.size());
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    for (Vertex vert : part.mesh->vertices()) {
      vert.position = glm::vec3(part.transform * glm::vec4(vert.position, 1.f));
      vert.normal = glm::normalize(normals * vert.normal);
      v.push_back(vert);
    }
    for (std::uint32_t i : part.mesh->indices()) idx.push_back(base + i);
  }
  return std::make_shared<Mesh>(std::move(name), std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> make_quad(float width, float height) {
  float x = width * 0.5f, y = height * 0.5f;
  std::vector<Vertex> v = {
      {{-x, -y, 0.f}, {0.f, 0.f, 1.f}, {0.f, 0.f}},
      {{x, -y, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f}},
      {{x, y, 0.f}, {0.f, 0.f, 1.f}, {1.f, 1.f}},
      {{-x, y, 0.f}, {0.f, 0.f, 1.f}, {0.f, 1.f}},
  };
  return std::make_shared<Mesh>("Quad", std::move(v), std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

std::shared_ptr<Mesh> make_background() {
  // A grid rather than two triangles, so the backdrop's gradient and glow can be shaded per
  // vertex: full-screen per-pixel work is what a software renderer pays most for.
  constexpr int kColumns = 8, kRows = 16;
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  for (int y = 0; y <= kRows; ++y) {
    for (int x = 0; x <= kColumns; ++x) {
      glm::vec2 uv{static_cast<float>(x) / kColumns, static_cast<float>(y) / kRows};
      v.push_back({{uv.x * 2.f - 1.f, uv.y * 2.f - 1.f, 0.f}, {0.f, 0.f, 1.f}, uv});
    }
  }
  for (std::uint32_t y = 0; y < kRows; ++y) {
    for (std::uint32_t x = 0; x < kColumns; ++x) {
      std::uint32_t a = y * (kColumns + 1) + x, b = a + 1, c = a + kColumns + 2, d = a + kColumns + 1;
      idx.insert(idx.end(), {a, b, c, a, c, d});
    }
  }
  return std::make_shared<Mesh>("Background", std::move(v), std::move(idx));
}

}  // namespace gt
