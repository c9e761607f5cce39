// Every ball shape stands wholly inside every vessel at every slot: the drawn ball mesh, put
// at each build and landing slot of a tube, against the inner face of the drawn tube mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "look/stylecontroller.h"
#include "look/theme.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

// The inner face of a turned vessel as (radius, height) samples: the vertices whose normals
// point in towards the axis or up from a floor. Its radius at a height is the widest of them
// there, narrowed to the polygon's flat sides between the vertices.
class InnerProfile {
 public:
  InnerProfile(const Mesh& vessel, int segments) : flat_(std::cos(3.14159265f / static_cast<float>(segments))) {
    for (const Vertex& v : vessel.vertices()) {
      const glm::vec2 p{v.position.x, v.position.z}, n{v.normal.x, v.normal.z};
      const float rho = glm::length(p);
      const bool inward = rho > 1e-4f && glm::dot(p, n) < -1e-3f * rho;
      const bool floor = v.normal.y > 0.5f && v.position.y < 0.5f;
      if (inward || floor) points_.push_back({rho, v.position.y});
    }
    std::sort(points_.begin(), points_.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
  }
  /// The lowest point of the inside.
  float bottom() const { return points_.empty() ? 0.f : points_.front().y; }
  /// How far a point at `rho` from the axis and height `y` stands inside the face (negative:
  /// outside it).
  float clearance(float rho, float y) const {
    if (points_.empty() || y < points_.front().y || y > points_.back().y) return -1.f;
    const auto hi = std::lower_bound(points_.begin(), points_.end(), y, [](glm::vec2 p, float h) { return p.y < h; });
    const auto lo = hi == points_.begin() ? hi : std::prev(hi);
    const float t = hi->y > lo->y ? (y - lo->y) / (hi->y - lo->y) : 1.f;
    // Several samples at one height (a floor ring): the widest is the wall.
    auto widest = [&](float h) {
      float r = 0.f;
      for (auto it = std::lower_bound(points_.begin(), points_.end(), h - 1e-5f, [](glm::vec2 p, float v) { return p.y < v; });
           it != points_.end() && it->y <= h + 1e-5f; ++it)
        r = std::max(r, it->x);
      return r;
    };
    const float r = glm::mix(widest(lo->y), widest(hi->y), t) * flat_;
    return r - rho;
  }

 private:
  float flat_;
  std::vector<glm::vec2> points_;
};

class VesselFit : public GameFixture {};

TEST_F(VesselFit, EveryBallShapeStandsInsideEveryVesselAtEverySlot) {
  start(1);
  Column* tube = game().columnList.front();
  ASSERT_FALSE(tube->balls.empty());
  Ball* ball = tube->balls.front();
  for (const Theme& theme : themes()) {
    SCOPED_TRACE(std::string(theme.id));
    Stylecontroller::instance->set_themeuse(std::string(theme.id));
    frames(1);
    const Mesh& vessel = *tube->node().get<MeshRenderer>()->mesh();
    const Mesh& body = *ball->node().get<MeshRenderer>()->mesh();
    const glm::vec3 scale = ball->transform().local_scale();
    // The tube's turned meshes have 18 sides.
    const InnerProfile inside(vessel, 18);
    std::vector<glm::vec3> slots;
    for (std::size_t i = 0; i < 4; ++i) slots.push_back(tube->built_slot(i));
    for (std::size_t n = 1; n <= 4; ++n) slots.push_back(tube->moved_slot(n));
    for (std::size_t s = 0; s < slots.size(); ++s) {
      float worst = 1e9f;
      glm::vec3 where{0.f};
      for (const Vertex& v : body.vertices()) {
        const glm::vec3 p = slots[s] + v.position * scale;
        const float c = inside.clearance(glm::length(glm::vec2(p.x, p.z)), p.y);
        if (c < worst) {
          worst = c;
          where = p;
        }
      }
      EXPECT_GE(worst, 0.002f) << "slot " << s << " (height " << slots[s].y << "): the ball reaches out of the "
                               << "glass at radius " << glm::length(glm::vec2(where.x, where.z)) << ", height "
                               << where.y << " (inside starts at " << inside.bottom() << ")";
    }
  }
}

}  // namespace
}  // namespace gt::test
