/*
 * Tests the mesh container first, then the shapes built on it. The container tests cover version
 * counters, copies, index filtering and normals, mostly on one small triangle. The sphere, tube
 * and water tests pass their result to one shared check for normals, winding and closed surfaces,
 * then add measurements of their own. The flat quad and background are open surfaces, so they are
 * checked without it.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/primitives.h"

namespace gt {
namespace {

std::shared_ptr<Mesh> triangle() {
  std::vector<Vertex> v = {{{0.f, 0.f, 0.f}}, {{1.f, 0.f, 0.f}}, {{0.f, 2.f, 0.f}}};
  return std::make_shared<Mesh>("t", v, std::vector<std::uint32_t>{0, 1, 2});
}

TEST(Mesh, PositionRewriteBumpsVersionAndBoundsButRejectsWrongCount) {
  auto m = triangle();
  auto version = m->version();
  auto topology = m->topology_version();
  std::vector<glm::vec3> pos;
  m->copy_positions(pos);
  pos[2].y = 5.f;
  ASSERT_TRUE(m->set_positions(pos));
  EXPECT_GT(m->version(), version);
  EXPECT_EQ(m->topology_version(), topology) << "moving vertices keeps the index buffer";
  EXPECT_FLOAT_EQ(m->bounds().max.y, 5.f);

  // A rejected rewrite must change nothing: two positions for three vertices return false, and the
  // version and the old y of 5 stay.
  version = m->version();
  pos.pop_back();
  EXPECT_FALSE(m->set_positions(pos));
  EXPECT_EQ(m->version(), version);
  EXPECT_FLOAT_EQ(m->vertices()[2].position.y, 5.f);
}

TEST(Mesh, CopyIsIndependentWithItsOwnIdentity) {
  auto original = triangle();
  original->set_dynamic(true);
  Mesh copy(*original);
  EXPECT_NE(copy.uid(), original->uid());
  EXPECT_TRUE(copy.dynamic());
  std::vector<glm::vec3> pos;
  copy.copy_positions(pos);
  // Moving a vertex of the copy must leave the original's vertices and bounds alone, although both
  // still use one index list at this point.
  pos[0] = glm::vec3(-3.f);
  copy.set_positions(pos);
  EXPECT_EQ(original->vertices()[0].position, glm::vec3(0.f));
  EXPECT_EQ(original->bounds().min, glm::vec3(0.f));

  // The indices are one list until either mesh gets new geometry; then each has its own.
  EXPECT_EQ(copy.indices().data(), original->indices().data());
  // Separation is tried from both sides: first the copy gets new geometry, then the original does
  // while a second copy holds the old list.
  std::vector<Vertex> quad(4);
  copy.set_geometry(quad, {0, 1, 2, 2, 1, 3});
  EXPECT_EQ(copy.triangle_count(), 2u);
  EXPECT_EQ(original->indices(), (std::vector<std::uint32_t>{0, 1, 2}));
  Mesh second(*original);
  original->set_geometry(quad, {3, 2, 1});
  EXPECT_EQ(second.indices(), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(original->indices(), (std::vector<std::uint32_t>{3, 2, 1}));
}

TEST(Mesh, TrianglesWithOutOfRangeIndicesAreDropped) {
  // Eight indices for three vertices: 0 1 2 is kept, 0 1 7 goes because 7 is past the last vertex,
  // and the trailing 2 1 cannot form a triangle.
  std::vector<Vertex> v(3);
  Mesh m("bad", v, {0, 1, 2, 0, 1, 7, 2, 1});  // second triangle bad, then a stray pair
  EXPECT_EQ(m.triangle_count(), 1u);
  EXPECT_EQ(m.indices(), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(Mesh, RecalculatedNormalsFollowWinding) {
  auto m = triangle();  // counter-clockwise seen from +z
  m->recalculate_normals();
  for (const Vertex& v : m->vertices()) EXPECT_NEAR(v.normal.z, 1.f, 1e-6f);
}

// Checks common to every builder: unit normals, faces wound to agree with the normals, and a
// closed surface (each edge between two distinct positions is shared by exactly two faces).
void expect_well_formed(const Mesh& m) {
  ASSERT_GT(m.triangle_count(), 0u);
  for (const Vertex& v : m.vertices()) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
  // Positions become whole numbers of 1e-4 units, so 0.3 becomes 3000. Vertices that repeat a
  // position, for instance along a seam, then count as one point despite tiny float differences.
  auto key = [](glm::vec3 p) {
    return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)),
                           static_cast<int>(std::lround(p.y * 1e4f)),
                           static_cast<int>(std::lround(p.z * 1e4f)));
  };
  std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
  int misaligned = 0;
  const auto& vs = m.vertices();
  const auto& is = m.indices();
  for (std::size_t t = 0; t < is.size(); t += 3) {
    const Vertex &a = vs[is[t]], &b = vs[is[t + 1]], &c = vs[is[t + 2]];
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A triangle with two equal corners has a zero cross product, which would count as misaligned.
    // It would also add two to its one real edge and make a closed surface look open.
    if (glm::length(face) < 1e-9f) continue;  // collapsed at a pole
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.f) ++misaligned;
    auto ka = key(a.position), kb = key(b.position), kc = key(c.position);
    // Each edge is stored smaller point first, so the two neighbouring faces, which run along it
    // in opposite directions, raise the same counter.
    for (auto [p, q] : {std::pair{ka, kb}, std::pair{kb, kc}, std::pair{kc, ka}})
      if (p != q) ++edges[p < q ? std::pair{p, q} : std::pair{q, p}];
  }
  EXPECT_EQ(misaligned, 0) << m.name() << ": faces wound against their normals";
  int open = 0;
  for (auto& [e, n] : edges)
    if (n != 2) ++open;
  EXPECT_EQ(open, 0) << m.name() << ": edges not shared by exactly two faces";
}

TEST(Primitives, SphereIsRoundClosedAndCentred) {
  auto s = make_sphere(0.3f, 24, 12);
  expect_well_formed(*s);
  for (const Vertex& v : s->vertices()) {
    // Position and normal are checked separately: the distance from the centre shows the shape is
    // round, and a dot product of 1 shows the normal points straight out.
    EXPECT_NEAR(glm::length(v.position), 0.3f, 1e-5f);
    EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.f, 1e-4f);
  }
  EXPECT_NEAR(s->bounds().min.y, -0.3f, 1e-5f);
  EXPECT_NEAR(s->bounds().max.y, 0.3f, 1e-5f);
}

TEST(Primitives, TubeStandsOnZeroIsOpenOnTopAndHasAWall) {
  TubeShape shape{.radius = 0.5f, .height = 3.f, .wall = 0.05f, .segments = 20, .bottom_rings = 6};
  auto tube = make_tube(shape);
  expect_well_formed(*tube);
  const Bounds& b = tube->bounds();
  EXPECT_NEAR(b.min.y, 0.f, 1e-5f);
  // The lip adds half the wall thickness, 0.05 / 2 = 0.025, above the nominal height of 3.
  EXPECT_NEAR(b.max.y, 3.f + 0.025f, 1e-4f) << "the rounded lip sits on top of the wall";
  EXPECT_NEAR(b.max.x, 0.5f, 1e-5f);
  // A ball dropped in must find no surface until the inner bottom: no vertex lies inside the
  // bore above the bowl, and the glass floor is one wall thick.
  float lowest_inner = 10.f;
  for (const Vertex& v : tube->vertices()) {
    float r = glm::length(glm::vec2(v.position.x, v.position.z));
    if (v.position.y > 0.5f) {
      EXPECT_GT(r, 0.5f - 0.05f - 1e-4f);
    }
    // Only vertices on the axis count, and the y limit leaves out the outer bottom at y = 0. What
    // remains is the inner bottom, expected at 0.05.
    if (r < 1e-4f && v.position.y > 1e-4f) lowest_inner = std::min(lowest_inner, v.position.y);
  }
  EXPECT_NEAR(lowest_inner, 0.05f, 1e-4f);
}

TEST(Primitives, WaterFillsToItsHeightAlsoWhenShallow) {
  // The bowl's centre is at y = 0.45, so the heights cover water above it, exactly level with it
  // and below it. In the last case the surface lies inside the bowl.
  for (float h : {2.f, 0.45f, 0.2f}) {
    auto w = make_water({.radius = 0.45f, .height = h, .segments = 16, .bottom_rings = 6});
    SCOPED_TRACE(h);
    expect_well_formed(*w);
    EXPECT_NEAR(w->bounds().max.y, h, 1e-5f);
    EXPECT_NEAR(w->bounds().min.y, 0.f, 1e-5f);
    // Every vertex stays inside the tube's bore: within the bowl below its centre, within the
    // radius above it.
    for (const Vertex& v : w->vertices()) {
      glm::vec3 p = v.position;
      // Below the centre the limit is a sphere of radius 0.45 around (0, 0.45, 0), which is
      // tighter than the cylinder check that follows.
      if (p.y < 0.45f) {
        EXPECT_LE(glm::length(p - glm::vec3(0.f, 0.45f, 0.f)), 0.45f + 1e-4f);
      }
      EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 0.45f + 1e-4f);
    }
  }
}

TEST(Primitives, QuadAndBackgroundFaceTheViewer) {
  auto q = make_quad(2.f, 4.f);
  EXPECT_EQ(q->triangle_count(), 2u);
  EXPECT_EQ(q->bounds().size(), glm::vec3(2.f, 4.f, 0.f));
  const auto& v = q->vertices();
  const auto& i = q->indices();
  for (std::size_t t = 0; t < i.size(); t += 3) {
    // A positive z in the cross product means the corners run counter-clockwise seen from +z, so
    // the quad faces that way.
    glm::vec3 n = glm::cross(v[i[t + 1]].position - v[i[t]].position,
                             v[i[t + 2]].position - v[i[t]].position);
    EXPECT_GT(n.z, 0.f);
  }
  auto bg = make_background();
  EXPECT_EQ(bg->bounds().min, glm::vec3(-1.f, -1.f, 0.f));
  EXPECT_EQ(bg->bounds().max, glm::vec3(1.f, 1.f, 0.f));
}

}  // namespace
}  // namespace gt
