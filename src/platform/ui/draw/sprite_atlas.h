#pragma once
// The interface's sprites in one RGBA atlas: the game hands in paintings (there are no image
// files) and the atlas paints them into padded cells. Pure CPU; the UI renderer uploads the
// pixels. Any thread, but build it once.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/draw/shape_raster.h"

namespace gt {

struct SpriteInfo {
  std::string id;
  /// Texture coordinates in the atlas (0..1, v down).
  glm::vec2 uv_min{0.f};
  glm::vec2 uv_max{0.f};
  /// Size in atlas pixels.
  glm::ivec2 size{0};
  /// Nine-slice border in atlas pixels (corners keep their size, edges and middle stretch);
  /// 0 = the sprite stretches as one piece.
  float border = 0.f;
  /// Atlas pixels per reference pixel of the interface for the border.
  float pixels_per_unit = 1.f;
};

/// A sprite the game paints itself: `paint` fills a kCell x kCell image (straight alpha, rows
/// from the top). It may run on any thread, alongside the other paintings.
struct SpritePainting {
  std::string id;
  std::function<void(raster::Image& cell)> paint;
  /// Nine-slice border in cell pixels; 0 = the sprite stretches as one piece.
  float border = 0.f;
};

class SpriteAtlas {
 public:
  /// Edge length of one sprite cell in atlas pixels.
  static constexpr int kCell = 128;

  /// Paints `paintings` (in parallel; the first of each id). Without any, the atlas holds
  /// only its white cell.
  explicit SpriteAtlas(std::span<const SpritePainting> paintings = {});

  /// Paints the sprites of `extra` whose ids the atlas lacks and adds them (in parallel); an id
  /// it already holds keeps its picture. Returns how many were added. Texture coordinates of
  /// every sprite change when the atlas grows: look them up again.
  std::size_t add(std::span<const SpritePainting> extra);

  /// add() in two steps, so the painting can run on another thread while the atlas is in use:
  /// the paintings of `extra` that add() would paint (the first of each id the atlas lacks),
  /// then their cells painted (any thread; `list` outlives the call), then added.
  std::vector<const SpritePainting*> missing(std::span<const SpritePainting> extra) const;
  static std::vector<raster::Image> paint(std::span<const SpritePainting* const> list);
  /// Adds `cells[i]` under the id of `list[i]` (ids the atlas holds by now are skipped).
  std::size_t add_painted(std::span<const SpritePainting* const> list, std::span<const raster::Image> cells);

  /// The sprite of `id`, or null when the game drew none of that name (transient pointer,
  /// valid for the atlas's life).
  const SpriteInfo* find(std::string_view id) const;
  /// Every sprite id, in drawing order.
  std::vector<std::string_view> ids() const;
  /// What the atlas holds, in the order painted: an atlas painted from these has every sprite
  /// in the same place.
  const std::vector<SpritePainting>& paintings() const { return paintings_; }
  /// The top pixel row of the atlas row that the next sprite added goes in; the rows above
  /// keep their pixels when the atlas grows.
  int next_row_top() const;
  /// A texture coordinate that samples opaque white (plain coloured rectangles).
  glm::vec2 white_uv() const { return white_uv_; }

  const raster::Image& image() const { return image_; }
  /// Hands the pixels over (to be uploaded) and keeps every sprite's place. An atlas without
  /// its pixels cannot grow: add() and add_painted() add nothing to it.
  raster::Image release_image();

 private:
  std::vector<SpriteInfo> sprites_;
  std::unordered_map<std::string_view, std::size_t> index_;
  /// Sets the texture coordinates of every sprite from its cell, for the atlas's height.
  void place_cells();

  raster::Image image_;
  glm::vec2 white_uv_{0.f};
  std::vector<SpritePainting> paintings_;  // of each sprite
  std::vector<int> cell_of_;  // the atlas cell of each sprite
  int white_cell_ = 0;
  int cells_ = 0;             // cells in use, the white one included
};

}  // namespace gt
