#pragma once
// An opaque canvas for the level tools' plots: rectangles, anti-aliased lines and dots (drawn
// with the interface's shape rasteriser), text in a built-in 5x7 pixel font, written as PNG.

#include <cstdint>
#include <string>

#include "platform/ui/draw/shape_raster.h"

namespace gt {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

class PlotCanvas {
 public:
  PlotCanvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixel at x, y (top-left origin); black outside the canvas.
  Rgb at(int x, int y) const;

  /// Pixels outside the canvas are clipped everywhere.
  void fill_rect(int x0, int y0, int x1, int y1, Rgb colour);  // inclusive corners
  void line(double x0, double y0, double x1, double y1, double thickness, Rgb colour);
  void dot(double x, double y, double radius, Rgb colour);
  /// Text with its top-left corner at x, y, each font pixel `scale` pixels wide. Letters are
  /// drawn upper case; characters the font lacks are left blank.
  void text(int x, int y, const std::string& s, int scale, Rgb colour);
  static int text_width(const std::string& s, int scale);

  bool write_png(const std::string& path, std::string* error) const;

 private:
  int width_;
  int height_;
  raster::Image image_;
};

}  // namespace gt
