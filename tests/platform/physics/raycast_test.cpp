/*
 * Casts rays at boxes, spheres and capsules in small scenes and checks which node is hit, where
 * and how far away. The first tests mostly shoot straight down -z, so that distances can be worked
 * out by hand. The later ones go through a Camera, which turns a pixel into a ray and a world
 * point back into a pixel. Screen size is global state, so the ScreenRay fixture sets it before
 * and after each of its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"

namespace gt {
namespace {

constexpr float kTol = 1e-4f;

// With the default start at z = 10, a surface at height z is hit at distance 10 - z.
Ray ray_down_z(float x, float y, float z = 10.f) { return {{x, y, z}, {0.f, 0.f, -1.f}}; }

// Maps a miss to "none", so comparisons never read an empty optional and a failure prints a
// readable name.
std::string hit_name(const std::optional<RaycastHit>& hit) {
  return hit ? hit->node->name() : std::string("none");
}

TEST(Raycast, NearestOfSeveralShapesOnTheRay) {
  Scene scene("s");
  Node& far_box = scene.create_node("box");
  far_box.add<BoxCollider>();  // unit box at the origin: front face at z = 0.5
  Node& sphere = scene.create_node("sphere");
  sphere.transform().set_local_position({0.f, 0.f, 3.f});
  sphere.add<SphereCollider>().set_radius(0.5f);  // front at z = 3.5
  Node& capsule = scene.create_node("capsule");
  capsule.transform().set_local_position({0.f, 0.f, 6.f});
  auto& cap = capsule.add<CapsuleCollider>();
  cap.set_axis(CapsuleAxis::kX);
  cap.set_radius(0.25f);
  cap.set_height(3.f);  // front at z = 6.25

  auto hit = Physics::raycast(scene, ray_down_z(0.f, 0.f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->name(), "capsule");
  EXPECT_EQ(hit->collider, capsule.get<CapsuleCollider>());
  // 10 - 6.25: the capsule is nearest although it was created last, so raycast() compares
  // distances and does not stop at the first collider it meets.
  EXPECT_NEAR(hit->distance, 3.75f, kTol);
  EXPECT_NEAR(hit->point.z, 6.25f, kTol);

  // Along the capsule's axis, past its cylinder part: the round cap is what is hit.
  auto cap_hit = Physics::raycast(scene, {{10.f, 0.f, 6.f}, {-1.f, 0.f, 0.f}});
  ASSERT_TRUE(cap_hit);
  // Half of the height 3. The height includes the caps: the straight part ends at 1.25 and the cap
  // adds the radius 0.25.
  EXPECT_NEAR(cap_hit->point.x, 1.5f, kTol);

  std::vector<std::string> all;
  Physics::raycast_all(scene, ray_down_z(0.f, 0.f), Physics::kInfinity,
                       [&](const RaycastHit& h) { all.push_back(h.node->name()); });
  // Hits are reported in creation order, not by distance: the capsule is nearest yet comes last. A
  // caller who needs the nearest must compare distances or use raycast().
  EXPECT_EQ(all, (std::vector<std::string>{"box", "sphere", "capsule"}));
}

TEST(Raycast, MaximumDistanceIsInclusive) {
  Scene scene("s");
  Node& box = scene.create_node("box");
  box.add<BoxCollider>();
  struct Case {
    float max_distance;
    bool hits;
  };
  // The box's front face is at z = 0.5, so it lies 9.5 from the start. Both numbers are exact in
  // float, which makes the middle case a real test of equality.
  for (Case c : {Case{9.4f, false}, Case{9.5f, true}, Case{100.f, true}}) {
    SCOPED_TRACE(c.max_distance);
    EXPECT_EQ(Physics::raycast(scene, ray_down_z(0.f, 0.f), c.max_distance).has_value(), c.hits);
  }
}

TEST(Raycast, OnlyEnabledCollidersOnShownLiveNodesCount) {
  Scene scene("s");
  Node& parent = scene.create_node("parent");
  Node& front = scene.create_node("front", &parent);
  front.transform().set_local_position({0.f, 0.f, 2.f});
  auto& front_box = front.add<BoxCollider>();
  Node& back = scene.create_node("back");
  back.add<BoxCollider>();
  // The front box has its face at z = 2.5 and covers the one at 0.5 behind it, so the name
  // returned tells whether the front collider took part.
  Ray ray = ray_down_z(0.f, 0.f);

  EXPECT_EQ(hit_name(Physics::raycast(scene, ray)), "front");
  front_box.set_enabled(false);
  EXPECT_EQ(hit_name(Physics::raycast(scene, ray)), "back");
  front_box.set_enabled(true);
  parent.hide();
  EXPECT_EQ(hit_name(Physics::raycast(scene, ray)), "back") << "a hidden parent hides the collider";
  parent.show();
  EXPECT_EQ(hit_name(Physics::raycast(scene, ray)), "front");
  // The node stays in the scene until run_destroyed(), but rays must pass through it from this
  // call on.
  front.destroy();
  EXPECT_EQ(hit_name(Physics::raycast(scene, ray)), "back") << "a node on its way out takes no hits";
  scene.run_destroyed();
  EXPECT_EQ(hit_name(Physics::raycast(scene, ray)), "back");
  back.hide();
  EXPECT_FALSE(Physics::raycast(scene, ray));
}

TEST(Raycast, StartInsideOrPointingAwayMisses) {
  Scene scene("s");
  scene.create_node("box").add<BoxCollider>();
  scene.create_node("sphere").add<SphereCollider>().set_radius(2.f);
  // The start at z = 0 lies within the box and within the sphere of radius 2. A surface counts
  // only when entered from outside, so the exit points give no hit.
  EXPECT_FALSE(Physics::raycast(scene, ray_down_z(0.f, 0.f, 0.f))) << "starts inside both";
  EXPECT_FALSE(Physics::raycast(scene, {{0.f, 0.f, 5.f}, {0.f, 0.f, 1.f}}));
  // At x = 3 the ray passes the sphere, whose radius is 2, and the box, which ends at 0.5.
  EXPECT_FALSE(Physics::raycast(scene, ray_down_z(3.f, 0.f)));
  EXPECT_FALSE(Physics::raycast(scene, {{0.f, 0.f, 5.f}, {0.f, 0.f, 0.f}})) << "no direction";
  // A direction that is not unit length is normalised: distances stay in world units.
  auto hit = Physics::raycast(scene, {{0.f, 0.f, 5.f}, {0.f, 0.f, -4.f}});
  ASSERT_TRUE(hit);
  // From z = 5 to the sphere's front at z = 2. Measured in lengths of the given direction it would
  // be 0.75.
  EXPECT_NEAR(hit->distance, 3.f, kTol);
}

TEST(Raycast, FollowsRotatedAndScaledParents) {
  Scene scene("s");
  // Parent turned 90 degrees about y and stretched 3x along its own x: the child box's local
  // x axis now runs along world -z, so its front face stands 1.5 units out.
  Node& parent = scene.create_node("parent");
  parent.transform().set_local_rotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  parent.transform().set_local_scale({3.f, 1.f, 1.f});
  Node& box = scene.create_node("box", &parent);
  box.add<BoxCollider>();
  auto hit = Physics::raycast(scene, ray_down_z(0.f, 0.f));
  ASSERT_TRUE(hit);
  // Half the unit box times 3 gives 1.5, which leaves 10 - 1.5 = 8.5 for the distance.
  EXPECT_NEAR(hit->point.z, 1.5f, kTol);
  EXPECT_NEAR(hit->distance, 8.5f, kTol);
  // Its world x extent stays 1 wide.
  EXPECT_TRUE(Physics::raycast(scene, ray_down_z(0.45f, 0.f)));
  // The stretch acts along world z only, so the half width in x is still 0.5: 0.45 is inside, 0.55
  // outside.
  EXPECT_FALSE(Physics::raycast(scene, ray_down_z(0.55f, 0.f)));

  // A sphere under a scaled, offset parent grows and moves with it.
  Node& holder = scene.create_node("holder");
  holder.transform().set_local_position({20.f, 0.f, 0.f});
  holder.transform().set_local_scale({2.f, 2.f, 2.f});
  Node& ball = scene.create_node("ball", &holder);
  ball.transform().set_local_position({0.f, 1.f, 0.f});  // world y = 2
  ball.add<SphereCollider>().set_radius(0.5f);           // world radius 1
  auto ball_hit = Physics::raycast(scene, ray_down_z(20.f, 2.f));
  ASSERT_TRUE(ball_hit);
  EXPECT_EQ(ball_hit->node, &ball);
  EXPECT_NEAR(ball_hit->point.z, 1.f, kTol);
  // The ball's centre is at y = 2 with a radius of 1, so this ray passes 0.9 from the centre and
  // hits, while the next passes 1.1 away and misses.
  EXPECT_TRUE(Physics::raycast(scene, ray_down_z(20.f, 2.9f)));
  EXPECT_FALSE(Physics::raycast(scene, ray_down_z(20.f, 3.1f)));

  // A capsule along its local y, laid along world x by a rotated parent.
  Node& tilt = scene.create_node("tilt");
  tilt.transform().set_local_position({-20.f, 0.f, 0.f});
  tilt.transform().set_local_rotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1)));
  Node& pill = scene.create_node("pill", &tilt);
  auto& capsule = pill.add<CapsuleCollider>();
  capsule.set_radius(0.5f);
  capsule.set_height(4.f);
  // Height 4 puts the tips at x = -22 and x = -18, so this ray and the next strike the round caps
  // 0.1 short of a tip. The third passes at y = 0.6, beyond the radius 0.5.
  EXPECT_EQ(hit_name(Physics::raycast(scene, ray_down_z(-21.9f, 0.f))), "pill");
  EXPECT_EQ(hit_name(Physics::raycast(scene, ray_down_z(-18.1f, 0.f))), "pill");
  EXPECT_EQ(hit_name(Physics::raycast(scene, ray_down_z(-20.f, 0.6f))), "none");

  // A zero scale squashes a collider away.
  parent.transform().set_local_scale({0.f, 1.f, 1.f});
  // The ray runs along the axis that was flattened. A zero scale has no inverse, so the cast must
  // give a miss instead of a point computed from one.
  EXPECT_FALSE(Physics::raycast(scene, ray_down_z(0.f, 0.f)));
}

// Restores the portrait size after each test, so one that sets a wide screen does not affect the
// others.
class ScreenRay : public ::testing::Test {
 protected:
  void SetUp() override { Screen::set_size({1080, 1920}); }
  void TearDown() override { Screen::set_size({1080, 1920}); }
};

TEST_F(ScreenRay, CentreAndCornersHitTheMatchingWorldPoints) {
  Scene scene("s");
  Node& cam_node = scene.create_node("camera");
  cam_node.transform().set_local_position({0.f, 1.f, 10.f});
  Camera& cam = cam_node.add<Camera>();
  cam.set_field_of_view(45.f);

  // At 10 units the view is 2 * 10 * tan(22.5 deg) high and 1080/1920 of that wide.
  float half_h = 10.f * std::tan(glm::radians(22.5f));
  // The field of view is the vertical one, so the width follows from the aspect ratio: half_h is
  // about 4.14 and half_w about 2.33.
  float half_w = half_h * 1080.f / 1920.f;
  struct Case {
    const char* name;
    glm::vec2 pixel;
    glm::vec3 world;
  };
  // Pixels count from the top left with y downwards, so pixel row 0 belongs to the points above
  // the camera's height of 1.
  std::vector<Case> cases = {
      {"centre", {540.f, 960.f}, {0.f, 1.f, 0.f}},
      {"top_left", {0.f, 0.f}, {-half_w, 1.f + half_h, 0.f}},
      {"top_right", {1080.f, 0.f}, {half_w, 1.f + half_h, 0.f}},
      {"bottom_left", {0.f, 1920.f}, {-half_w, 1.f - half_h, 0.f}},
      {"bottom_right", {1080.f, 1920.f}, {half_w, 1.f - half_h, 0.f}},
  };
  // All five targets are placed before the first cast, so a ray that is mirrored or swapped meets
  // another name and fails the comparison.
  for (const Case& c : cases) {
    Node& n = scene.create_node(c.name);
    n.transform().set_local_position(c.world);
    n.add<SphereCollider>().set_radius(0.05f);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ray ray = cam.screen_point_to_ray(c.pixel, Screen::size());
    EXPECT_NEAR(glm::length(ray.direction), 1.f, kTol);
    auto hit = Physics::raycast(scene, ray, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name(), c.name);
    // The hit lies on the sphere's surface, so a ray aimed at the centre lands one radius, 0.05,
    // away from it.
    EXPECT_NEAR(glm::length(hit->point - c.world), 0.05f, 1e-3f);
    // The way back from world to screen has to land on the pixel the ray was made from, within a
    // twentieth of a pixel.
    glm::vec3 back = cam.world_to_screen_point(c.world, Screen::size());
    EXPECT_NEAR(back.x, c.pixel.x, 0.05f);
    EXPECT_NEAR(back.y, c.pixel.y, 0.05f);
  }
}

TEST_F(ScreenRay, TurnedCameraOnAWideScreen) {
  Screen::set_size({1920, 1080});
  Scene scene("s");
  // Looking straight down from y = 8: screen up is world -z.
  Node& cam_node = scene.create_node("camera");
  cam_node.transform().set_local_position({0.f, 8.f, 0.f});
  cam_node.transform().set_local_rotation(
      glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));
  Camera& cam = cam_node.add<Camera>();
  cam.set_field_of_view(60.f);
  Node& floor = scene.create_node("floor");
  // A box of zero thickness works as a plane: its surface is at y = 0, so the hit point can be
  // compared with the origin directly.
  floor.add<BoxCollider>().set_size({100.f, 0.f, 100.f});

  auto centre = Physics::raycast(scene, cam.screen_point_to_ray({960.f, 540.f}, Screen::size()));
  ASSERT_TRUE(centre);
  EXPECT_NEAR(glm::length(centre->point), 0.f, kTol);
  float half_h = 8.f * std::tan(glm::radians(30.f));
  // half_h is about 4.62 and half_w about 8.21, the half extents of the view on the floor 8 units
  // below.
  float half_w = half_h * 1920.f / 1080.f;
  auto corner = Physics::raycast(scene, cam.screen_point_to_ray({0.f, 0.f}, Screen::size()));
  ASSERT_TRUE(corner);
  EXPECT_NEAR(corner->point.x, -half_w, 1e-3f);
  EXPECT_NEAR(corner->point.z, -half_h, 1e-3f);
  // The floor is 8 units away even straight down, and about 12.4 along this corner ray.
  EXPECT_FALSE(Physics::raycast(scene, cam.screen_point_to_ray({0.f, 0.f}, Screen::size()), 5.f))
      << "the floor is beyond 5 units";
}

TEST_F(ScreenRay, TheViewportIsHandedInAndTheScreenIsNotRead) {
  Scene scene("s");
  Node& cam_node = scene.create_node("camera");
  cam_node.transform().set_local_position({0.f, 8.f, 0.f});
  cam_node.transform().set_local_rotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));
  Camera& cam = cam_node.add<Camera>();
  cam.set_field_of_view(60.f);
  scene.create_node("floor").add<BoxCollider>().set_size({100.f, 0.f, 100.f});
  const float half_h = 8.f * std::tan(glm::radians(30.f));
  // Neither size has the proportions of the fixture's 1080 by 1920 screen, so a camera that read
  // Screen would miss the expected x: about -8.21 for the wide viewport and -4.62 for the square
  // one.
  for (glm::ivec2 viewport : {glm::ivec2(1920, 1080), glm::ivec2(800, 800)}) {
    SCOPED_TRACE(viewport.x);
    auto corner = Physics::raycast(scene, cam.screen_point_to_ray({0.f, 0.f}, viewport));
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->point.x, -half_h * static_cast<float>(viewport.x) / static_cast<float>(viewport.y), 1e-3f);
    const glm::vec3 back = cam.world_to_screen_point(corner->point, viewport);
    EXPECT_NEAR(back.x, 0.f, 0.05f);
    EXPECT_NEAR(back.y, 0.f, 0.05f);
  }
  EXPECT_EQ(Screen::size(), glm::ivec2(1080, 1920)) << "the app's screen is another matter";
}

}  // namespace
}  // namespace gt
