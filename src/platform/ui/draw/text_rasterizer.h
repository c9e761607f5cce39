#pragma once
// Text to RGBA images at an exact pixel size, so labels stay crisp at every window size.
// Uses SDL_ttf with the DejaVu font that fontconfig finds; without it, one clear error in the
// log and a built-in stroke font (capitals, digits and common signs) so the game stays
// readable. Rich text: <color=#RRGGBB[AA]> or a colour name, </color>; other tags are markup
// and are not shown. Lines break at '\n', and at spaces when a width is given. Main thread.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/ui/draw/shape_raster.h"

struct _TTF_Font;

namespace gt {

/// The font file of `pattern` through fontconfig, or empty when the match is not a DejaVu
/// face (fontconfig always answers with something; only DejaVu is what the game ships with).
std::string find_dejavu_font(std::string_view pattern = "DejaVu Sans:style=Bold");

class TextRasterizer {
 public:
  /// Opens `font_path`; an empty path, or one that cannot be opened, uses the stroke font
  /// and logs why.
  explicit TextRasterizer(const std::string& font_path);
  /// Finds the DejaVu font through fontconfig (see find_dejavu_font()).
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  /// True when a real font is in use, false for the built-in stroke font.
  bool has_font() const { return font_ != nullptr; }
  const std::string& font_path() const { return path_; }

  /// The text drawn at `pixel_size` (the font's em size in pixels) in `color`, with a soft
  /// drop shadow. Colour tags of rich text override the colour's rgb. An empty text gives
  /// an empty image. With `wrap_width` above 0, lines also break at spaces to stay within
  /// that many pixels.
  raster::Image render(std::string_view text, int pixel_size, glm::vec4 color, bool rich_text,
                       int wrap_width = 0);

 private:
  _TTF_Font* font_ = nullptr;
  std::string path_;
  int font_px_ = 0;
  bool ttf_started_ = false;
};

}  // namespace gt
