#pragma once
// The ball materials by colour id and the theme in use.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/single_instance.h"

namespace gt {

class Material;

class Stylecontroller : public SingleInstance<Stylecontroller> {
 public:
  static constexpr const char* kThemeKey = "udjdk";

  /// Entry i is the material of colour id i (entry 0 is never shown).
  std::vector<std::shared_ptr<Material>> BallColor;

  /// The shop id of the theme in use; empty on a fresh install. Read from the store each time.
  std::string themeuse() const;
  void set_themeuse(const std::string& id);
};

}  // namespace gt
