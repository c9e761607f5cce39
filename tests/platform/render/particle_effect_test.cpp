/*
 * Runs particle effects in a real scene with hand-stepped time and checks bursts, looping, pool
 * reuse, time scaling and seeding. Each test builds an effect at a fixed world position, plays it,
 * then advances frames and reads the particles back. Time is global, so the fixture resets it on
 * both sides of each test.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/particle_effect.h"

namespace gt {
namespace {

class ParticleEffectTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::reset(); }
  // One test ends with the time scale at zero, and later tests rely on this reset to get running
  // time back.
  void TearDown() override { Time::reset(); }

  ParticleEffect& make(ParticleDef def) {
    Node& n = scene.create_node("fx");
    // The node is placed before the effect is added and played, because the tests expect particles
    // to start at (1, 2, 3).
    n.transform().set_position({1.f, 2.f, 3.f});
    auto& fx = n.add<ParticleEffect>(std::move(def));
    scene.flush_created();
    return fx;
  }
  void frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) {
      // Time must advance first so that the scene's update sees this frame's step.
      Time::begin_frame(dt);
      scene.run_start();
      scene.run_frame();
    }
  }

  Scene scene{"s"};
};

TEST_F(ParticleEffectTest, BurstFliesUpFallsBackAndEndsByItself) {
  auto& fx = make({.burst = 30, .lifetime_min = 1.f, .lifetime_max = 1.5f, .speed_min = 3.f,
                   .speed_max = 4.f, .spread_degrees = 20.f});
  EXPECT_FALSE(fx.is_playing());
  fx.play();
  ASSERT_TRUE(fx.is_playing());
  ASSERT_EQ(fx.alive_count(), 30u);
  for (const Particle& p : fx.particles()) EXPECT_EQ(p.position, glm::vec3(1.f, 2.f, 3.f));

  frames(12);
  // After 12 frames, or 0.2 s, no particle has reached the shortest lifetime of 1 s, so dividing
  // by 30 gives a true average.
  float rising = 0.f;
  for (const Particle& p : fx.particles()) rising += p.position.y - 2.f;
  EXPECT_GT(rising / 30.f, 0.3f) << "launched upward";
  // This makes 52 frames, about 0.87 s, still under the shortest lifetime. The loop below
  // therefore checks live particles and does not pass merely by being empty.
  frames(40);
  for (const Particle& p : fx.particles()) EXPECT_LT(p.velocity.y, 0.f) << "gravity won";

  frames(60);  // past the longest lifetime
  EXPECT_EQ(fx.alive_count(), 0u);
  EXPECT_FALSE(fx.is_playing());
}

TEST_F(ParticleEffectTest, PoolIsFixedAndFullBurstsReuseParticles) {
  auto& fx = make({.max_particles = 50, .burst = 40, .lifetime_min = 5.f, .lifetime_max = 5.f});
  const Particle* storage = fx.particles().data();
  fx.play();
  // One frame gives the first burst a nonzero age, which is how the count below tells it from the
  // second. With lifetimes of 5 s none of it dies.
  frames(1);
  fx.play();
  EXPECT_EQ(fx.alive_count(), 50u);
  EXPECT_EQ(fx.particles().data(), storage) << "no reallocation";
  // The oldest ten (already moved) were reused at the origin by the second burst.
  int at_origin = 0;
  // Age zero marks the new burst: 40 of the 50 particles, with 10 left from the first.
  for (const Particle& p : fx.particles()) at_origin += p.age == 0.f;
  EXPECT_EQ(at_origin, 40);
}

TEST_F(ParticleEffectTest, LoopingKeepsBurstingUntilStopClearsEverything) {
  auto& fx = make({.burst = 5, .looping = true, .interval = 0.5f, .lifetime_min = 0.2f,
                   .lifetime_max = 0.3f});
  fx.play();
  frames(60);  // one second: the burst at start has died, later ones keep coming
  EXPECT_TRUE(fx.is_playing());
  // A burst at 0.5 s is gone by 0.8 s at the latest, so particles alive after one second must come
  // from a later one.
  EXPECT_GT(fx.alive_count(), 0u);
  fx.stop();
  EXPECT_FALSE(fx.is_playing());
  EXPECT_EQ(fx.alive_count(), 0u);
  frames(60);
  EXPECT_EQ(fx.alive_count(), 0u);
}

TEST_F(ParticleEffectTest, ScaledTimeFreezesAndUnscaledRunsOn) {
  auto& scaled = make({.burst = 3});
  auto& unscaled = make({.burst = 3, .unscaled_time = true});
  scaled.play();
  unscaled.play();
  Time::set_time_scale(0.f);
  frames(10);
  EXPECT_EQ(scaled.particles()[0].age, 0.f);
  // Ten frames of 1/60 s are about 0.167 s, so unscaled age passes 0.1 while scaled age stays
  // exactly 0.
  EXPECT_GT(unscaled.particles()[0].age, 0.1f);
}

TEST_F(ParticleEffectTest, SameSeedSameBurstAndColoursFromTheList) {
  std::vector<glm::vec4> colours = {{1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
  auto& a = make({.burst = 20, .colors = colours, .seed = 7});
  auto& b = make({.burst = 20, .colors = colours, .seed = 7});
  a.play();
  b.play();
  frames(5);
  int reds = 0;
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    const glm::vec4& c = a.particles()[i].color;
    EXPECT_TRUE(c == colours[0] || c == colours[1]);
    reds += c == colours[0];
  }
  // Both colours must turn up among the 20 particles. The fixed seed is there to make the draw
  // repeatable.
  EXPECT_GT(reds, 0);
  EXPECT_LT(reds, 20);
}

}  // namespace
}  // namespace gt
