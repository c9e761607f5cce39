/*
 * Runs a fixed pool of particles on the CPU: bursts fill it, and each frame ages, moves and
 * retires them. The live ones occupy the first alive_ slots, and both emitting and removing must
 * keep it so. The constructor brings the def into range first, and the later loops and indexing
 * depend on those limits.
 */
#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/time.h"

namespace gt {
ParticleEffect::ParticleEffect(ParticleDef def) : def_(std::move(def)) {
  def_.max_particles = std::max(1, def_.max_particles);
  def_.burst = std::clamp(def_.burst, 0, def_.max_particles);
  def_.lifetime_min = std::max(0.01f, def_.lifetime_min);
  def_.lifetime_max = std::max(def_.lifetime_min, def_.lifetime_max);
  // The floor also guarantees that the catch-up loop in simulate() ends.
  def_.interval = std::max(0.05f, def_.interval);
  pool_.resize(static_cast<std::size_t>(def_.max_particles));
  // xorshift never leaves a state of 0, so a zero seed is replaced by 1.
  rng_ = def_.seed ? def_.seed : 1u;
}

// Fires one burst at once and leaves particles already alive in place; a looping effect repeats
// after a full interval.
void ParticleEffect::play() {
  emitting_ = def_.looping;
  until_next_burst_ = def_.interval;
  emit_burst();
}

void ParticleEffect::stop() {
  emitting_ = false;
  alive_ = 0;
  oldest_ = 0;
}

float ParticleEffect::random01() {
  // xorshift32: cheap, deterministic per effect, no shared state.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.f / 16777216.f);
}

void ParticleEffect::emit_burst() {
  const glm::vec3 origin = transform().position();
  glm::vec3 axis = glm::length(def_.direction) > 1e-6f ? glm::normalize(def_.direction)
                                                        : glm::vec3(0.f, 1.f, 0.f);
  // Two unit vectors across the axis to spread the burst over a cone.
  glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
  // The helper above is never close to parallel with the axis, which would leave a cross product
  // too short to normalize.
  glm::vec3 across1 = glm::normalize(glm::cross(axis, helper));
  glm::vec3 across2 = glm::cross(axis, across1);
  const float max_angle = glm::radians(std::clamp(def_.spread_degrees, 0.f, 180.f));
  const float two_pi = 2.f * std::numbers::pi_v<float>;

  for (int i = 0; i < def_.burst; ++i) {
    Particle* p;
    if (alive_ < pool_.size()) {
      p = &pool_[alive_++];
    } else {
      // The pool is full, so live slots are reused in turn, wrapping at the end, and alive_ stays
      // as it is.
      p = &pool_[oldest_];
      oldest_ = (oldest_ + 1) % pool_.size();
    }
    // Uniform over the spherical cap of the cone.
    float cos_t = 1.f - random01() * (1.f - std::cos(max_angle));
    // The max stops rounding from handing sqrt a negative number.
    float sin_t = std::sqrt(std::max(0.f, 1.f - cos_t * cos_t));
    float phi = random01() * two_pi;
    glm::vec3 dir = axis * cos_t + (across1 * std::cos(phi) + across2 * std::sin(phi)) * sin_t;
    float speed = def_.speed_min + (def_.speed_max - def_.speed_min) * random01();
    p->position = origin;
    p->velocity = dir * speed;
    p->age = 0.f;
    p->lifetime = def_.lifetime_min + (def_.lifetime_max - def_.lifetime_min) * random01();
    p->size = def_.size;
    p->angle = random01() * two_pi;
    p->spin = (random01() * 2.f - 1.f) * 8.f;
    if (def_.colors.empty()) {
      p->color = glm::vec4(1.f);
    } else {
      // With 4 colours a draw of 0.6 picks index 2; the min keeps the index inside the list.
      auto k = std::min(def_.colors.size() - 1,
                        static_cast<std::size_t>(random01() * static_cast<float>(def_.colors.size())));
      p->color = def_.colors[k];
    }
  }
}

void ParticleEffect::simulate(float seconds) {
  if (seconds <= 0.f) return;
  if (emitting_) {
    until_next_burst_ -= seconds;
    // Makes up for long steps: with 0.1 s left, an interval of 0.5 and a step of 1.2, three bursts
    // fire and 0.4 s remains.
    while (until_next_burst_ <= 0.f) {
      emit_burst();
      until_next_burst_ += def_.interval;
    }
  }
  // Held at 0, since a negative factor would turn velocities round: drag 2 over 1 s gives 0, not
  // -1.
  const float keep = std::max(0.f, 1.f - def_.drag * seconds);
  // Confetti flutters: the drag pulls it to a slow terminal fall instead of a plunge.
  const float gravity = def_.style == ParticleStyle::Confetti ? def_.gravity * 0.6f : def_.gravity;
  for (std::size_t i = 0; i < alive_;) {
    Particle& p = pool_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // Swap-remove keeps the live particles packed at the front of the pool.
      p = pool_[alive_ - 1];
      --alive_;
      if (oldest_ >= alive_) oldest_ = 0;
      // i stays, because this slot now holds the particle moved from the end, which has not been
      // stepped yet.
      continue;
    }
    p.velocity.y -= gravity * seconds;
    p.velocity *= keep;
    p.position += p.velocity * seconds;
    p.angle += p.spin * seconds;
    float t = p.age / p.lifetime;
    // Worked out from the starting size each time so that it does not compound: an end_size of 0.5
    // gives 0.75 of it at half life.
    p.size = def_.size * (1.f + (def_.end_size - 1.f) * t);
    ++i;
  }
}

void ParticleEffect::on_frame() {
  simulate(def_.unscaled_time ? Time::unscaled_delta_time() : Time::delta_time());
}

}  // namespace gt
