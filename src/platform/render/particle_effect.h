#pragma once
// A burst of confetti or sparks from its node, simulated on the CPU every frame from a fixed
// pool (no allocation after creation). Runs headless; the GL backend draws the live particles
// as camera-facing quads.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

enum class ParticleStyle {
  Confetti,  // blended paper bits that tumble and drift down
  Sparks,    // additive glowing dots that shrink and fade
};

struct ParticleDef {
  ParticleStyle style = ParticleStyle::Confetti;
  /// Pool size: the most particles alive at once. A burst into a full pool reuses the oldest.
  int max_particles = 96;
  /// Particles per burst.
  int burst = 48;
  /// With `looping`, a new burst every `interval` seconds until stop().
  bool looping = false;
  float interval = 1.f;
  /// Seconds, drawn uniformly per particle.
  float lifetime_min = 0.8f;
  float lifetime_max = 1.6f;
  /// World units per second along a direction within `spread_degrees` of `direction`.
  float speed_min = 2.f;
  float speed_max = 4.f;
  glm::vec3 direction{0.f, 1.f, 0.f};
  float spread_degrees = 40.f;
  /// Downward acceleration, world units per second squared.
  float gravity = 5.f;
  /// Fraction of velocity lost per second (air drag).
  float drag = 1.2f;
  /// Edge length of a particle in world units at birth; `end_size` is the factor at death.
  float size = 0.09f;
  float end_size = 0.6f;
  /// Colours picked at random per particle; empty gives white.
  std::vector<glm::vec4> colors{};
  /// Scaled time stops with the global time scale; unscaled keeps going (e.g. a paused menu).
  bool unscaled_time = false;
  std::uint32_t seed = 0x9e3779b9u;
};

struct Particle {
  glm::vec3 position{0.f};  // world space
  glm::vec3 velocity{0.f};
  glm::vec4 color{1.f};
  float age = 0.f;
  float lifetime = 1.f;
  float size = 0.1f;  // current edge length
  float angle = 0.f;  // radians around the view axis
  float spin = 0.f;   // radians per second
};

/// Listed by its scene (the draw list).
class ParticleEffect : public Listed<ParticleEffect> {
 public:
  explicit ParticleEffect(ParticleDef def = {});

  const ParticleDef& def() const { return def_; }

  /// Emits a burst now at the node's world position (and keeps bursting when looping).
  void play();
  /// Stops emitting and clears every particle.
  void stop();
  /// True while emitting or while any particle is alive.
  bool is_playing() const { return emitting_ || alive_ > 0; }

  /// The live particles (transient view: do not store across frames).
  std::span<const Particle> particles() const { return {pool_.data(), alive_}; }
  std::size_t alive_count() const { return alive_; }

  /// Advances the simulation by `seconds`. The frame hook calls it with the frame time.
  void simulate(float seconds);

 protected:
  void on_frame() override;

 private:
  void emit_burst();
  float random01();

  ParticleDef def_;
  std::vector<Particle> pool_;
  std::size_t alive_ = 0;
  std::size_t oldest_ = 0;  // next slot to reuse when the pool is full
  bool emitting_ = false;
  float until_next_burst_ = 0.f;
  std::uint32_t rng_;
};

}  // namespace gt
