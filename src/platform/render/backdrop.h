#pragma once
// The soft vertical gradient drawn behind the scene. The renderer uses the oldest Backdrop that
// is active in the scenes it draws; without one it draws its own default gradient.

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

class Material;

/// Listed by its scene.
class Backdrop : public Listed<Backdrop> {
 public:
  Backdrop() = default;
  Backdrop(glm::vec3 top, glm::vec3 bottom, float glow = 0.25f) : top_(top), bottom_(bottom), glow_(glow) {}

  /// Colours at the top and the bottom edge of the screen (sRGB 0..1).
  const glm::vec3& top() const { return top_; }
  const glm::vec3& bottom() const { return bottom_; }
  void set_colors(glm::vec3 top, glm::vec3 bottom) {
    top_ = top;
    bottom_ = bottom;
  }
  /// Strength of a soft light behind the upper middle of the screen, 0 = none.
  float glow() const { return glow_; }
  void set_glow(float glow) { glow_ = glow; }

  /// A material whose colour is laid over the whole gradient (alpha = how much): a sheet of
  /// tinted water behind everything, drawn as part of the backdrop so that it costs no
  /// full-screen pass of its own. Its colour is read every frame; null = no tint.
  const std::shared_ptr<const Material>& tint() const { return tint_; }
  void set_tint(std::shared_ptr<const Material> material) { tint_ = std::move(material); }

  /// The gradient used when a scene has no Backdrop: dusk blue to deep indigo.
  static constexpr glm::vec3 kDefaultTop{0.42f, 0.58f, 0.86f};
  static constexpr glm::vec3 kDefaultBottom{0.10f, 0.12f, 0.30f};

 private:
  glm::vec3 top_ = kDefaultTop;
  glm::vec3 bottom_ = kDefaultBottom;
  float glow_ = 0.25f;
  std::shared_ptr<const Material> tint_;
};

}  // namespace gt
