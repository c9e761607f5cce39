/*
 * Solves the entry of a ray into spheres and capsules as quadratics in t. A capsule is tested as a
 * cylinder side plus a sphere at each end, and the smallest valid t wins.
 */
#include "platform/physics/shape_math.h"

#include <algorithm>
#include <cmath>

namespace gt {

std::optional<float> ray_sphere_entry(const glm::vec3& origin, const glm::vec3& direction,
                                      const glm::vec3& center, float radius) {
  glm::vec3 m = origin - center;
  float a = glm::dot(direction, direction);
  float c = glm::dot(m, m) - radius * radius;
  if (a <= 0.f || c <= 0.f) return std::nullopt;  // no direction, or starting inside
  float b = glm::dot(m, direction);
  if (b > 0.f) return std::nullopt;  // pointing away from an outside start
  float disc = b * b - a * c;
  if (disc < 0.f) return std::nullopt;
  // The smaller root is the entry. b is half the usual linear term, so the factors 2 and 4 cancel.
  // From (0, 0, -3) along +z at a unit sphere: a = 1, b = -3, c = 8, disc = 1, t = 2.
  return (-b - std::sqrt(disc)) / a;
}

std::optional<float> ray_capsule_entry(const glm::vec3& origin, const glm::vec3& direction,
                                       const glm::vec3& a, const glm::vec3& b, float radius) {
  glm::vec3 axis = b - a;
  float axis_len2 = glm::dot(axis, axis);
  // Too short a segment would make the divisions by axis_len2 below blow up.
  if (axis_len2 <= 1e-12f) return ray_sphere_entry(origin, direction, a, radius);

  // Inside test: distance from the origin to the segment.
  float s = std::clamp(glm::dot(origin - a, axis) / axis_len2, 0.f, 1.f);
  glm::vec3 nearest = a + axis * s;
  if (glm::dot(origin - nearest, origin - nearest) <= radius * radius) return std::nullopt;

  // Infinite cylinder around the axis, then the caps.
  glm::vec3 m = origin - a;
  float md = glm::dot(m, axis);
  float nd = glm::dot(direction, axis);
  // Removing the parts along the axis leaves a ray against a circle in the plane across it.
  glm::vec3 d_perp = direction - axis * (nd / axis_len2);
  glm::vec3 m_perp = m - axis * (md / axis_len2);
  float qa = glm::dot(d_perp, d_perp);
  float qb = glm::dot(m_perp, d_perp);
  float qc = glm::dot(m_perp, m_perp) - radius * radius;
  std::optional<float> best;
  // A ray parallel to the axis cannot enter through the side, so only the caps count.
  if (qa > 1e-12f) {
    float disc = qb * qb - qa * qc;
    if (disc >= 0.f) {
      float t = (-qb - std::sqrt(disc)) / qa;
      // 0 at a and 1 at b; outside that range the point lies on the endless cylinder but not on
      // the capsule's side.
      float along = (md + t * nd) / axis_len2;
      if (t >= 0.f && along >= 0.f && along <= 1.f) best = t;
    }
  }
  // Whole spheres will do: their inner halves lie within the capsule, so they cannot be entered
  // before its surface.
  for (const glm::vec3& cap : {a, b}) {
    std::optional<float> t = ray_sphere_entry(origin, direction, cap, radius);
    if (t && (!best || *t < *best)) best = t;
  }
  return best;
}

}  // namespace gt
