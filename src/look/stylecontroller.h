#pragma once
// The look of the board: the ball materials by colour id, and the theme in use, which
// restyles every ball and tube (and the water and the backdrop) the moment it is put in use.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/signal.h"
#include "platform/core/single_instance.h"

namespace gt {

class Backdrop;
class Material;
class Mesh;
class ThemeLook;
class Watercolor;

class Stylecontroller : public SingleInstance<Stylecontroller> {
 public:
  static constexpr const char* kThemeKey = "udjdk";

  /// Entry i is the material of colour id i (entry 0 is never shown): the theme in use's.
  std::vector<std::shared_ptr<Material>> BallColor;
  /// The ball mesh, the tube mesh and the tube material of the theme in use.
  std::shared_ptr<Mesh> _Meshuse;
  std::shared_ptr<Mesh> Columnmeshuse;
  std::shared_ptr<Material> ColumnMaterialuse;

  /// Every theme's look in shop order, the default first (set by the scene).
  std::span<const ThemeLook> looks;
  /// The scene's backdrop, which the theme colours (may be null).
  Backdrop* backdrop = nullptr;
  /// The scene's water, which the theme colours (may be null).
  Watercolor* water = nullptr;

  /// Raised at the first frame with every theme's ball mesh, before the first restyle: the
  /// pooled balls make their rubber copies of them then.
  Signal<std::span<const std::shared_ptr<Mesh>>> preparing;
  /// Raised when a look is put on: the board's copies and the panels dress themselves in it.
  Signal<const ThemeLook&> restyled;
  /// Raised by CheckItem: every shown theme item redraws itself.
  Signal<> items_changed;

  /// The shop id of the theme in use; empty on a fresh install. Read from the store each time.
  std::string themeuse() const;
  /// Stores the theme in use and restyles the board at once: no rebuild, no ball moves.
  void set_themeuse(const std::string& id);
  /// Redraws every theme item on a shown node.
  void CheckItem();

  /// The look on the board: the theme in use, or the default for an empty or unknown id.
  const ThemeLook* look_in_use() const { return in_use_; }

 protected:
  /// Dresses the board in the stored theme at the first frame, after every controller has
  /// registered and before the first level is built.
  void on_start() override;

 private:
  /// The look of `id`; the default (with one warning when `id` is not empty) otherwise.
  const ThemeLook* resolve(const std::string& id) const;
  void restyle(const ThemeLook& look);

  const ThemeLook* in_use_ = nullptr;
};

}  // namespace gt
