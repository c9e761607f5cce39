/*
 * Checks how local position, rotation and scale combine into world values along a chain of
 * parents, and what reparenting keeps or changes. The shared Chain has a root that is moved,
 * turned and scaled at once, so a wrong order of these steps shows up in the numbers.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene.h"

namespace gt {
namespace {

void expect_near(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Members initialise in declaration order, and this struct depends on it: root needs the scene,
// and child needs root. Reordering them would use references before they are bound.
struct Chain {
  Scene scene{"t"};
  Node& root = scene.create_node("root");
  Node& child = scene.create_node("child", &root);
  Chain() {
    root.transform().set_local_position({1.f, 2.f, 3.f});
    root.transform().set_local_rotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    root.transform().set_local_scale({2.f, 2.f, 2.f});
    child.transform().set_local_position({1.f, 0.f, 0.f});
  }
};

TEST(TransformTest, WorldValuesComposeThroughParents) {
  Chain c;
  // 90 degrees about y turns +x into -z; scale 2 doubles the offset.
  expect_near(c.child.transform().position(), {1.f, 2.f, 1.f});
  expect_near(c.child.transform().lossy_scale(), {2.f, 2.f, 2.f});
}

TEST(TransformTest, WorldAndLocalRoundTrip) {
  Chain c;
  const glm::vec3 targets[] = {{0.f, 0.f, 0.f}, {5.f, -3.f, 2.5f}, {-1.f, 10.f, 0.25f}};
  for (const auto& world : targets) {
    c.child.transform().set_position(world);
    expect_near(c.child.transform().position(), world);
    // For the world origin: subtracting root's position gives (-1, -2, -3), undoing the turn gives
    // (3, -2, -1), and halving gives the local point (1.5, -1, -0.5).
    glm::vec3 local = c.root.transform().inverse_transform_point(world);
    expect_near(c.child.transform().local_position(), local);
    expect_near(c.root.transform().transform_point(local), world);
  }
  glm::quat want = glm::angleAxis(glm::radians(30.f), glm::normalize(glm::vec3(1, 1, 0)));
  c.child.transform().set_rotation(want);
  // q and -q describe the same rotation, so the sign of the dot product is dropped; a value near 1
  // means equal.
  EXPECT_GT(std::abs(glm::dot(c.child.transform().rotation(), want)), 0.9999f);
}

TEST(TransformTest, ReparentKeepingOrNotTheWorldPosition) {
  Chain c;
  Node& other = c.scene.create_node("other");
  other.transform().set_local_position({-4.f, 0.f, 0.f});
  const glm::vec3 before = c.child.transform().position();

  c.child.set_parent(&other, true);
  EXPECT_EQ(c.child.parent(), &other);
  expect_near(c.child.transform().position(), before);
  // other has scale 1, so the child must take over the factor 2 it had inherited from root.
  expect_near(c.child.transform().lossy_scale(), {2.f, 2.f, 2.f});

  c.child.set_parent(&c.root, false);
  // Passing false carries the local values over unchanged: under other the local position was (1,
  // 2, 1) - (-4, 0, 0) = (5, 2, 1).
  expect_near(c.child.transform().local_position(), before - glm::vec3(-4.f, 0.f, 0.f));
  EXPECT_EQ(c.child.sibling_index(), 0);

  c.child.set_parent(nullptr, true);
  EXPECT_EQ(c.child.parent(), nullptr);
  EXPECT_EQ(c.scene.root_count(), 3u);
}

TEST(TransformTest, ReparentRefusesCyclesAndAppendsLast) {
  Chain c;
  // This would make root its own descendant, so it is refused and root stays at the top level.
  c.root.set_parent(&c.child);
  EXPECT_EQ(c.root.parent(), nullptr);
  Node& second = c.scene.create_node("second", &c.root);
  EXPECT_EQ(second.sibling_index(), 1);
  c.child.set_parent(&c.root);  // same parent: moves to the end
  EXPECT_EQ(c.child.sibling_index(), 1);
  EXPECT_EQ(second.sibling_index(), 0);
}

}  // namespace
}  // namespace gt
