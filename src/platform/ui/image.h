#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace gt {

/// A sprite (or a flat colour when the sprite id is empty) tinted by the colour.
class Image : public Graphic {
 public:
  /// The id of a sprite the game drew at start-up; empty draws a plain rectangle.
  const std::string& sprite() const { return sprite_; }
  void set_sprite(std::string id) { SceneRevision::set(sprite_, std::move(id)); }

  /// A fill image (a progress bar): drawn cut at its fill amount, reported by the driver.
  bool filled() const { return filled_; }
  void set_filled(bool on) { filled_ = on; }

  /// The drawn share of the image, 0..1 (clamped).
  float fill_amount() const { return fill_; }
  void set_fill_amount(float amount);

 private:
  std::string sprite_;
  float fill_ = 1.f;
  bool filled_ = false;
};

}  // namespace gt
