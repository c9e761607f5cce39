/*
 * Draws onto an in-memory image by blending one opaque colour at a time, and hands the result to
 * the PNG writer. Rectangles blend at full strength, lines by how much of a pixel their shape
 * covers, and both clip themselves to the image. A dot is a line of no length and text is a run of
 * small rectangles, so those two need no clipping of their own. Later shapes cover earlier ones,
 * so callers draw from back to front.
 */
#include "plot_canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/app/window/screenshot.h"

namespace gt {
namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Each row string must hold kGlyphWidth characters, since text reads that many without looking for
// the string's end.
struct Glyph {
  char c;
  const char* rows[kGlyphHeight];
};

// One row a string, '#' for a lit pixel.
constexpr Glyph kFont[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
};

// Returns null for a character the table lacks, a space among them. The cast to unsigned char
// comes first because toupper is undefined for most negative values, which a plain char can hold.
const Glyph* glyph_of(char c) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont) {
    if (g.c == up) return &g;
  }
  return nullptr;
}

// Scales 0..255 to 0..1, so 51 becomes 0.2; alpha 1 lets full coverage replace the pixel below.
glm::vec4 colour_of(Rgb c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f}; }

}  // namespace

// Sizes below 1 are raised to 1. The image can be built from width_ and height_ because the class
// declares them before image_, and members are initialised in that order.
PlotCanvas::PlotCanvas(int width, int height, Rgb background)
    : width_(std::max(1, width)), height_(std::max(1, height)), image_({width_, height_}) {
  fill_rect(0, 0, width_ - 1, height_ - 1, background);
}

Rgb PlotCanvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const glm::u8vec4 p = image_.at(x, y);
  return {p.r, p.g, p.b};
}

void PlotCanvas::fill_rect(int x0, int y0, int x1, int y1, Rgb colour) {
  // Corners may come in either order; the loops below need the smaller one first.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const glm::vec4 c = colour_of(colour);
  // Clipping the bounds also deals with a rectangle wholly outside: on a canvas 10 wide, columns
  // 12 to 15 become 12 to 9 and nothing is drawn.
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) image_.blend(x, y, c, 1.f);
  }
}

// Treats the stroke as a capsule, a segment with round ends, and blends each pixel by its
// coverage. Thickness below 1 counts as 1.
void PlotCanvas::line(double x0, double y0, double x1, double y1, double thickness, Rgb colour) {
  const float half = static_cast<float>(std::max(thickness, 1.0) / 2.0);
  const glm::vec2 a{static_cast<float>(x0), static_cast<float>(y0)};
  const glm::vec2 b{static_cast<float>(x1), static_cast<float>(y1)};
  const glm::vec4 c = colour_of(colour);
  // One pixel of margin keeps the partly covered edge from being cut off. From x 10 to 20 with
  // thickness 3, the box spans columns 7 to 23.
  const int left = static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1));
  const int right = static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1));
  const int top = static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1));
  const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1));
  for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
      // Pixel x spans x to x + 1, so its shape test is made half a pixel in.
      const glm::vec2 centre{x + 0.5f, y + 0.5f};
      image_.blend(x, y, c, raster::coverage(raster::capsule(centre, a, b, half)));
    }
  }
}

// Both ends coincide, so the capsule is a disc; a radius under 0.5 is drawn as 0.5 because of
// line's least thickness.
void PlotCanvas::dot(double x, double y, double radius, Rgb colour) {
  line(x, y, x, y, 2 * radius, colour);
}

void PlotCanvas::text(int x, int y, const std::string& s, int scale, Rgb colour) {
  scale = std::max(scale, 1);
  for (size_t i = 0; i < s.size(); ++i) {
    const Glyph* g = glyph_of(s[i]);
    if (g == nullptr) continue;
    // The position comes from the index, so a skipped character still takes up its cell. A cell is
    // the glyph plus one blank column: at scale 2 the third character starts 24 pixels right of x.
    const int gx = x + static_cast<int>(i) * (kGlyphWidth + 1) * scale;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (g->rows[row][col] != '#') continue;
        // fill_rect takes inclusive corners, hence the minus 1: at scale 2, column 1 covers gx + 2
        // to gx + 3.
        fill_rect(gx + col * scale, y + row * scale, gx + (col + 1) * scale - 1,
                  y + (row + 1) * scale - 1, colour);
      }
    }
  }
}

int PlotCanvas::text_width(const std::string& s, int scale) {
  if (s.empty()) return 0;
  // The blank column after the last character is left off: two characters at scale 2 give (2 * 6 -
  // 1) * 2 = 22.
  return (static_cast<int>(s.size()) * (kGlyphWidth + 1) - 1) * std::max(scale, 1);
}

// error may be null, and is left untouched on success.
bool PlotCanvas::write_png(const std::string& path, std::string* error) const {
  if (save_png(path, image_)) return true;
  if (error != nullptr) *error = path + ": cannot be written";
  return false;
}

}  // namespace gt
