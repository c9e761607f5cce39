/*
 * Holds the look of a surface and decides from its kind, and for Unlit its alpha, whether it is
 * blended.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace gt {

Material::Material(MaterialDef def)
    : name_(std::move(def.name)), kind_(def.kind), color_(def.color), glossiness_(0.f) {
  // Goes through the setter so that a def is clamped like any later change: 1.5 is stored as 1.
  set_glossiness(def.glossiness);
}

std::shared_ptr<Material> Material::create(MaterialDef def) {
  return std::make_shared<Material>(std::move(def));
}

void Material::set_glossiness(float glossiness) { glossiness_ = std::clamp(glossiness, 0.f, 1.f); }

bool Material::is_transparent() const {
  switch (kind_) {
    case MaterialKind::Glass:
    case MaterialKind::Water:
      return true;
    case MaterialKind::Lit:
    case MaterialKind::Metal:
    case MaterialKind::Marble:
    case MaterialKind::Face:
    case MaterialKind::Glow:
      return false;
    case MaterialKind::Unlit:
      return color_.a < 1.f;
  }
  // Reached only by a value outside the enum.
  return false;
}

}  // namespace gt
