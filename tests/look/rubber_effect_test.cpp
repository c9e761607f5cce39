/*
 * Tests a spring effect that makes a mesh wobble when its object moves or turns. Each vertex has a
 * spring in vr, the bent shape goes into WorkingMesh, and OriginalMesh keeps the authored one.
 * Once the motion has settled the effect sleeps and the renderer goes back to the shared mesh, so
 * the tests look both at the sleeping flag and at which mesh is drawn. The fixture's make() puts
 * an object into the scene, but its springs exist only after the first frame(), which advances
 * Time and then runs the start and frame passes.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "look/rubber_effect.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace gt::test {
namespace {

using Type = RubberEffect::RubberType;

class Rubber : public ::testing::Test {
 protected:
  void SetUp() override { Time::reset(); }

  /// An object of `mesh` with the effect, built and started by its first frame.
  RubberEffect& make(std::shared_ptr<Mesh> mesh, Type preset = Type::SoftLatex) {
    Node& n = scene.create_node("Ball");
    n.add<MeshRenderer>(mesh, material);
    RubberEffect& fx = n.add<RubberEffect>(preset);
    scene.flush_created();
    return fx;
  }
  void frame() {
    Time::begin_frame(1.f / 60.f);
    scene.run_start();
    scene.run_frame();
  }
  /// Largest distance of a drawn vertex from its authored place, in the object's space.
  static float deviation(const RubberEffect& fx) {
    float worst = 0.f;
    // Measures what is really drawn. Asleep, that is the authored mesh itself, so the result is
    // exactly 0 and tests can compare without a tolerance.
    const auto& drawn = fx.Renderer->drawn_mesh()->vertices();
    const auto& authored = fx.OriginalMesh->vertices();
    for (std::size_t i = 0; i < drawn.size(); ++i)
      worst = std::max(worst, glm::length(drawn[i].position - authored[i].position));
    return worst;
  }
  static std::size_t index_of_extreme(const Mesh& mesh, bool top) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < mesh.vertex_count(); ++i) {
      float y = mesh.vertices()[i].position.y, b = mesh.vertices()[best].position.y;
      // The comparison is strict, so among vertices of equal height the first index wins.
      if (top ? y > b : y < b) best = i;
    }
    return best;
  }
  /// Frames until the effect sleeps (at most `limit`).
  int frames_to_sleep(RubberEffect& fx, int limit = 600) {
    // Counting starts at 1, so a result of 1 means that the very next frame put the effect to
    // sleep.
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (fx.sleeping) return i;
    }
    // Stands for "still awake after the limit". Callers expect a count above 0, so this fails
    // their check.
    return -1;
  }

  Scene scene{"rubber"};
  std::shared_ptr<Material> material = Material::create({"m", MaterialKind::Lit, {1, 1, 1, 1}, 0.5f});
  std::shared_ptr<Mesh> sphere = make_sphere(0.5f, 12, 8);
};

TEST_F(Rubber, AStillObjectSleepsFromTheSecondFrameAndDrawsTheSharedMesh) {
  RubberEffect& fx = make(sphere);
  fx.transform().set_local_position({2.f, 1.f, 0.f});
  frame();
  EXPECT_FALSE(fx.sleeping);
  EXPECT_EQ(fx.vr.size(), sphere->vertex_count()) << "every vertex has its own spring";
  // The springs can all rest while the effect as a whole is still awake. Its own flag follows a
  // frame later, and until then the working copy is drawn.
  for (const auto& r : fx.vr) EXPECT_TRUE(r.sleeping());
  EXPECT_EQ(fx.Renderer->drawn_mesh(), fx.WorkingMesh);
  frame();
  EXPECT_TRUE(fx.sleeping);
  EXPECT_EQ(fx.Renderer->drawn_mesh(), sphere) << "asleep, it batches with the other still objects";
  EXPECT_EQ(deviation(fx), 0.f);
  EXPECT_EQ(fx.WorkingMesh->vertices()[5].position, sphere->vertices()[5].position);
}

TEST_F(Rubber, PresetsSetTheirValuesAndTheLimitsHold) {
  struct Case {
    Type preset;
    float intensity, damping, mass, stiffness;    // set before the check
    float want_i, want_d, want_m, want_s;          // after it
  };
  const Case cases[] = {
      {Type::Jelly, 0.3f, 0.3f, 0.3f, 0.3f, 1.f, 0.95f, 1.f, 0.95f},
      {Type::RubberDuck, 0.3f, 0.3f, 0.3f, 0.3f, 1.f, 0.85f, 2.f, 0.5f},
      {Type::SoftLatex, 0.9f, 0.9f, 0.1f, 0.9f, 0.2f, 0.5f, 0.9f, 0.3f},
      {Type::HardRubber, 0.7f, 0.6f, 0.4f, 0.2f, 0.7f, 0.6f, 0.4f, 0.2f},
      {Type::Custom, 0.7f, 0.6f, 0.4f, 0.2f, 0.7f, 0.6f, 0.4f, 0.2f},
      {Type::Custom, 1.5f, 1.2f, 0.9f, -1.f, 1.f, 1.2f, 0.9f, 0.f},
      {Type::Custom, -0.2f, 0.5f, -3.f, 0.3f, 0.f, 0.5f, 0.f, 0.3f},
  };
  // Jelly, RubberDuck and SoftLatex replace all four values, while the HardRubber and Custom rows
  // within the limits come out as they went in. The last two rows show the limits: intensity is
  // held to 0..1 (1.5 gives 1, -0.2 gives 0), mass and stiffness stop at 0, and a damping of 1.2
  // passes unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    RubberEffect fx(c.preset);
    // Assigned after construction, so that a preset is seen to overwrite values already in place.
    fx.m_EffectIntensity = c.intensity, fx.m_Damping = c.damping, fx.m_Mass = c.mass, fx.m_Stiffness = c.stiffness;
    fx.checkPreset();
    EXPECT_FLOAT_EQ(fx.m_EffectIntensity, c.want_i);
    EXPECT_FLOAT_EQ(fx.m_Damping, c.want_d);
    EXPECT_FLOAT_EQ(fx.m_Mass, c.want_m);
    EXPECT_FLOAT_EQ(fx.m_Stiffness, c.want_s);
  }
}

TEST_F(Rubber, ASpringCloseToItsTargetRestsInOneStepAFarOneSwings) {
  const glm::vec3 target{1.f, 2.f, 3.f};
  RubberEffect::VertexRubber close(target + glm::vec3(0.0005f, 0.f, 0.f), 0.9f, 0.3f, 0.5f);
  EXPECT_EQ(close.intensity, 1.f);
  EXPECT_EQ(close.vel, glm::vec3(0.f));
  close.update(target);
  // The step in numbers: the offset 0.0005 times stiffness 0.3 is a force of 0.00015, divided by
  // mass 0.9 an acceleration of 0.000167, and times damping 0.5 a velocity of 0.0000833. That is
  // slow enough to rest, so the same step puts the position exactly on the target.
  EXPECT_NEAR(glm::length(close.force), 0.00015f, 1e-7f);
  EXPECT_NEAR(glm::length(close.acc), 0.000167f, 1e-6f);
  EXPECT_NEAR(glm::length(close.vel), 0.0000833f, 1e-6f);
  EXPECT_TRUE(close.sleeping());
  EXPECT_EQ(close.pos, target);
  EXPECT_NE(close.vel, glm::vec3(0.f)) << "resting does not clear the velocity";

  RubberEffect::VertexRubber far(target + glm::vec3(0.1f, 0.f, 0.f), 0.9f, 0.3f, 0.5f);
  far.update(target);
  EXPECT_FALSE(far.sleeping());
  // By the same sums the velocity here is 0.1 * 0.3 / 0.9 * 0.5, about 0.017, so one step covers
  // part of the way and does not reach the target.
  EXPECT_LT(far.pos.x, target.x + 0.1f);
  EXPECT_GT(far.pos.x, target.x);
  far.set_sleeping(true);
  const glm::vec3 held = far.pos;
  far.update(target);
  EXPECT_EQ(far.pos, held) << "a sleeping spring does not move";
}

TEST_F(Rubber, ASidewaysMoveLeavesTheBottomFixedTheTopTrailsSwingsPastAndSettles) {
  RubberEffect& fx = make(sphere);
  // Two frames are needed: the first builds the springs and the second lets the effect sleep. The
  // wobble measured below then starts from rest.
  frame();
  frame();
  ASSERT_TRUE(fx.sleeping);
  const std::size_t top = index_of_extreme(*sphere, true);
  const std::size_t bottom = index_of_extreme(*sphere, false);
  const glm::vec3 top_rest = sphere->vertices()[top].position;

  fx.transform().set_local_position({1.f, 0.f, 0.f});
  frame();
  ASSERT_FALSE(fx.sleeping);
  EXPECT_EQ(fx.Renderer->drawn_mesh(), fx.WorkingMesh);
  auto drawn = [&](std::size_t i) { return fx.WorkingMesh->vertices()[i].position; };
  // Positions are in the object's space, so a vertex that follows the move rigidly shows no
  // change. One that lags behind a move to +x appears shifted to -x.
  EXPECT_NEAR(glm::length(drawn(bottom) - sphere->vertices()[bottom].position), 0.f, 1e-5f);
  EXPECT_LT(drawn(top).x, top_rest.x - 0.05f) << "the top lags behind the move";

  // This loop looks for the overshoot and ends early if the effect falls asleep. If it is still
  // awake after 60 frames, frames_to_sleep() below gives it up to 600 more.
  bool swung_past = false;
  for (int i = 0; i < 60 && !fx.sleeping; ++i) {
    frame();
    if (drawn(top).x > top_rest.x + 1e-4f) swung_past = true;
  }
  EXPECT_TRUE(swung_past);
  if (!fx.sleeping) {
    EXPECT_GT(frames_to_sleep(fx), 0);
  }
  EXPECT_EQ(deviation(fx), 0.f) << "at rest the mesh is as authored";
  EXPECT_EQ(fx.Renderer->drawn_mesh(), sphere);
}

TEST_F(Rubber, ATurnWakesItWithoutAMove) {
  // One turn is wide and one is just half a degree, so that a small angle is shown to wake the
  // effect as well.
  const glm::quat turns[] = {glm::angleAxis(glm::radians(30.f), glm::vec3(0.f, 1.f, 0.f)),
                             glm::angleAxis(glm::radians(0.5f), glm::vec3(0.f, 0.f, 1.f))};
  for (const glm::quat& q : turns) {
    RubberEffect& fx = make(sphere);
    ASSERT_GT(frames_to_sleep(fx), 0);
    fx.transform().set_local_rotation(q * fx.transform().local_rotation());
    frame();
    EXPECT_FALSE(fx.sleeping);
    EXPECT_GT(frames_to_sleep(fx), 0);
    // The same rotation as its negated quaternion counts as a turn too.
    fx.transform().set_local_rotation(-fx.transform().local_rotation());
    frame();
    EXPECT_FALSE(fx.sleeping);
  }
}

TEST_F(Rubber, NoMassOrAFlatBoxLeavesTheMeshAsAuthored) {
  RubberEffect& massless = make(sphere, Type::Custom);
  // Set before the first frame, and with the Custom preset, which keeps a mass of 0 where another
  // preset would replace it.
  massless.m_Mass = 0.f;
  massless.m_EffectIntensity = 1.f;
  RubberEffect& flat = make(make_quad(1.f, 0.f), Type::Jelly);
  flat.transform().set_local_rotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f)));
  frame();
  for (int i = 0; i < 5; ++i) {
    // A new place in each pass, from 0.3 to 1.5, keeps both objects moving, so the unbent mesh
    // cannot come from the effect being asleep.
    massless.transform().set_local_position({0.3f * static_cast<float>(i + 1), 0.f, 0.f});
    flat.transform().set_local_position({0.f, 0.f, 0.3f * static_cast<float>(i + 1)});
    frame();
    EXPECT_FALSE(massless.sleeping);
    EXPECT_EQ(deviation(massless), 0.f);
    EXPECT_EQ(deviation(flat), 0.f);
    // Checked apart from the deviation, which cannot show a NaN: std::max(worst, NaN) returns
    // worst, so a mesh full of NaN would still measure 0.
    for (float c : {massless.vr[3].pos.x, flat.vr[0].pos.x}) EXPECT_TRUE(std::isfinite(c));
  }
}

TEST_F(Rubber, AnObjectShownAgainElsewhereArrivesAtRest) {
  RubberEffect& fx = make(sphere);
  ASSERT_GT(frames_to_sleep(fx), 0);
  fx.node().hide();
  // The frame spent hidden comes before the move, so the object changes place while it is
  // inactive. Otherwise the jump of 5 units would count as motion and bend the mesh.
  frame();
  fx.transform().set_local_position({0.f, 5.f, 0.f});  // back from the pool at a new place
  fx.node().show();
  frame();
  EXPECT_EQ(deviation(fx), 0.f);
  EXPECT_EQ(frames_to_sleep(fx), 1);
  // A new mesh given to the object (another style) is taken up.
  std::shared_ptr<Mesh> other = make_sphere(0.4f, 8, 6);
  fx.Renderer->set_mesh(other);
  // The swap is noticed in the next frame, which also rebuilds the springs, since the new sphere
  // has a different number of vertices.
  frame();
  EXPECT_EQ(fx.OriginalMesh, other);
  EXPECT_EQ(fx.vr.size(), other->vertex_count());
  EXPECT_GT(frames_to_sleep(fx), 0);
  EXPECT_EQ(fx.Renderer->drawn_mesh(), other);
}

}  // namespace
}  // namespace gt::test
