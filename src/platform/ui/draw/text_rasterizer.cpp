/*
 * Turns a string into one RGBA image in stages. layout_runs() splits the text into lines of
 * coloured runs, wrap_lines() refolds them when a width is given, and render() measures every
 * line, sizes the image and blends the runs in. Glyphs come from SDL_ttf when font_ is set and
 * otherwise from polylines drawn by draw_stroke_text(); each stage after the constructor chooses
 * by testing font_. Measuring and drawing must agree on widths, so both rely on the size last set
 * on the font, or on stroke_width() for the built-in glyphs.
 */
#include "platform/ui/draw/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/log/log.h"
#include "platform/host/host.h"

namespace gt {
namespace {

// A stretch of text in one colour. A Line without runs is a blank line and still takes up its
// height in the image.
struct Run {
  std::string text;
  glm::vec4 color;
};
using Line = std::vector<Run>;

// Reads two hex digits per channel, and alpha stays 255 when only six digits are given: "FF8000"
// gives 255, 128, 0, 255, so (1, 0.502, 0, 1). On a wrong length or digit it returns false and
// leaves `out` untouched.
bool parse_hex_color(std::string_view hex, glm::vec4& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      char c = hex[i * 2 + k];
      int nib = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                            : -1;
      if (nib < 0) return false;
      byte = byte * 16 + static_cast<unsigned>(nib);
    }
    v[i] = byte;
  }
  out = glm::vec4(v[0], v[1], v[2], v[3]) / 255.f;
  return true;
}

// Matches the exact lower-case name; an unknown name returns false and leaves `out` as it was.
bool named_color(std::string_view name, glm::vec4& out) {
  struct Named {
    std::string_view name;
    glm::vec4 color;
  };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},          {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},           {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Named& n : kNames)
    if (n.name == name) {
      out = n.color;
      return true;
    }
  return false;
}

// Lines of coloured runs; tags are dropped.
std::vector<Line> layout_runs(std::string_view text, glm::vec4 base, bool rich) {
  // Starts with one line so that lines.back() is valid from the first character; a text ending in
  // '\n' therefore yields a blank last line.
  std::vector<Line> lines(1);
  // The innermost open colour is on top. The base colour at the bottom is never popped, so
  // stack.back() stays valid.
  std::vector<glm::vec4> stack{base};
  std::string current;
  auto flush = [&] {
    // The run takes the colour on top of the stack, so flush() has to run before a tag pushes or
    // pops one. The clear() below gives the moved-from string a known state again.
    if (!current.empty()) lines.back().push_back({std::move(current), stack.back()});
    current.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      flush();
      lines.emplace_back();
      continue;
    }
    if (rich && c == '<') {
      std::size_t end = text.find('>', i);
      // A '<' with no '>' after it is ordinary text and falls through to be drawn.
      if (end != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, end - i - 1);
        flush();
        if (tag.substr(0, 6) == "color=") {
          std::string_view value = tag.substr(6);
          if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value = value.substr(1);
          if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
          glm::vec4 col = stack.back();
          bool ok = value.starts_with("#") ? parse_hex_color(value.substr(1), col) : named_color(value, col);
          // The tag's alpha scales with the caller's, so a faded label fades its coloured words
          // too: #FF000080 under a base alpha of 0.5 gives about 0.25.
          col.a *= base.a;
          // An unreadable colour pushes the current one again, so that its closing tag has an
          // entry of its own to pop.
          stack.push_back(ok ? col : stack.back());
        } else if (tag == "/color" && stack.size() > 1) {
          stack.pop_back();
        }
        // The loop's ++i then steps past the '>'.
        i = end;
        continue;
      }
    }
    current += c;
  }
  flush();
  return lines;
}

// The built-in stroke font: polylines on a 4 x 6 grid (y down), '|' between polylines.
const char* stroke_glyph(char c) {
  // Each digit pair is a point, column then row: 'L' is "00 06 46", down the left side and then
  // along the bottom. A lone pair is a dot, and a character without a glyph gets a box. Only
  // capitals are listed, so the caller converts letters first.
  switch (c) {
    case '0': return "10 30 41 45 36 16 05 01 10|14 32";
    case '1': return "11 20 26|16 36";
    case '2': return "01 10 30 41 42 06 46";
    case '3': return "01 10 30 41 42 33 23|33 44 45 36 16 05";
    case '4': return "36 30 04 44";
    case '5': return "40 00 02 32 43 45 36 06";
    case '6': return "41 30 10 01 05 16 36 45 43 32 03";
    case '7': return "00 40 16";
    case '8': return "13 02 01 10 30 41 42 33 13 04 05 16 36 45 44 33";
    case '9': return "43 13 02 01 10 30 41 45 36 06";
    case 'A': return "06 20 46|13 33";
    case 'B': return "06 00 30 41 42 33 03|33 44 45 36 06";
    case 'C': return "41 30 10 01 05 16 36 45";
    case 'D': return "00 06 26 44 42 20 00";
    case 'E': return "40 00 06 46|03 33";
    case 'F': return "40 00 06|03 33";
    case 'G': return "41 30 10 01 05 16 36 45 43 23";
    case 'H': return "00 06|40 46|03 43";
    case 'I': return "10 30|20 26|16 36";
    case 'J': return "40 45 36 16 05";
    case 'K': return "00 06|40 03 46";
    case 'L': return "00 06 46";
    case 'M': return "06 00 23 40 46";
    case 'N': return "06 00 46 40";
    case 'O': return "10 30 41 45 36 16 05 01 10";
    case 'P': return "06 00 30 41 42 33 03";
    case 'Q': return "10 30 41 45 36 16 05 01 10|24 46";
    case 'R': return "06 00 30 41 42 33 03|23 46";
    case 'S': return "41 30 10 01 02 13 33 44 45 36 16 05";
    case 'T': return "00 40|20 26";
    case 'U': return "00 05 16 36 45 40";
    case 'V': return "00 26 40";
    case 'W': return "00 16 23 36 40";
    case 'X': return "00 46|40 06";
    case 'Y': return "00 23 40|23 26";
    case 'Z': return "00 40 06 46";
    case '.': return "26";
    case ',': return "25 16";
    case ':': return "22|25";
    case '!': return "20 23|26";
    case '?': return "01 10 30 41 42 23 24|26";
    case '-': return "13 33";
    case '+': return "03 43|21 25";
    case '=': return "02 42|04 44";
    case '/': return "40 06";
    case '%': return "00 01|46 45|40 06";
    case '\'': return "20 21";
    case '"': return "10 11|30 31";
    case '(': return "30 21 25 36";
    case ')': return "10 21 25 16";
    case ' ': return "";
    default: return "00 40 46 06 00";
  }
}

// Alpha mask of one line, `em` pixels tall glyphs, drawn into `mask` (width w) at (ox, oy).
void draw_stroke_text(std::string_view text, float em, int ox, int oy, glm::vec4 color, raster::Image& img) {
  // The advance of one character, the same 0.62 em that stroke_width() counts with; change both
  // together. At em 100 a glyph spans 4 x 11.67 = 46.7 pixels of its 62.
  const float cell = em * 0.62f;
  const float unit = em * 0.7f / 6.f;   // grid step: capitals are 0.7 em tall
  // The floor keeps strokes visible in small text: at em 10, 0.55 is raised to 0.6.
  const float thick = std::max(em * 0.055f, 0.6f);
  float x = static_cast<float>(ox) + em * 0.08f;
  const float top = static_cast<float>(oy) + em * 0.2f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x80) {
      // A multi-byte character shows as one box.
      while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
      // No glyph is listed for 0x7f, so stroke_glyph() answers with the box.
      ch = 0x7f;
    }
    const char* g = stroke_glyph(static_cast<char>(std::toupper(ch)));
    std::vector<std::vector<glm::vec2>> lines(1);
    for (const char* p = g; *p; ++p) {
      if (*p == '|') lines.emplace_back();
      else if (std::isdigit(static_cast<unsigned char>(*p)) && std::isdigit(static_cast<unsigned char>(p[1]))) {
        lines.back().push_back({x + static_cast<float>(p[0] - '0') * unit, top + static_cast<float>(p[1] - '0') * unit});
        // Skips the second digit of the pair; the spaces between pairs match neither branch.
        ++p;
      }
    }
    for (const auto& pl : lines) {
      // A space has one polyline without points, and pl[0] below needs at least one.
      if (pl.empty()) continue;
      glm::vec2 lo = pl[0], hi = pl[0];
      for (glm::vec2 q : pl) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
      // The box around the polyline grows by the stroke thickness and one more pixel, leaving room
      // for the soft edge.
      for (int py = static_cast<int>(lo.y - thick - 1); py <= static_cast<int>(hi.y + thick + 1); ++py)
        for (int px = static_cast<int>(lo.x - thick - 1); px <= static_cast<int>(hi.x + thick + 1); ++px) {
          glm::vec2 c{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f};
          float d = 1e9f;
          // The smallest distance over all segments is blended once, so joints within a polyline
          // do not build up extra opacity. The last point is paired with itself, which is what
          // makes a one-point polyline such as '.' show.
          for (std::size_t k = 0; k < pl.size(); ++k)
            d = std::min(d, raster::capsule(c, pl[k], pl[k + 1 < pl.size() ? k + 1 : k], thick));
          img.blend(px, py, color, raster::coverage(d));
        }
    }
    x += cell;
  }
}

// Counts characters by skipping UTF-8 continuation bytes, matching the one box drawn per
// multi-byte character. The extra 0.16 em is the 0.08 em left margin on both sides: "ABC" at em 10
// gives 18.6 + 1.6, rounded up to 21.
int stroke_width(std::string_view text, float em) {
  int chars = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  return static_cast<int>(std::ceil(static_cast<float>(chars) * em * 0.62f + em * 0.16f));
}

}  // namespace

std::string find_dejavu_font(std::string_view pattern) { return host::find_font(pattern); }

TextRasterizer::TextRasterizer() : TextRasterizer(find_dejavu_font()) {}

// Every early return leaves font_ null, which selects the stroke font. path_ keeps the requested
// path even then, so has_font() is the way to tell which one is in use.
TextRasterizer::TextRasterizer(const std::string& font_path) : path_(font_path) {
  if (path_.empty()) {
    log_error("text: no DejaVu font found through fontconfig (install fonts-dejavu-core); "
              "using the built-in stroke font");
    return;
  }
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log_error("text: cannot start SDL_ttf ({}); using the built-in stroke font", TTF_GetError());
    return;
  }
  ttf_started_ = true;
  // Just a starting size: render() changes it on demand, and font_px_ must keep matching the size
  // the font really has.
  font_px_ = 32;
  font_ = TTF_OpenFont(path_.c_str(), font_px_);
  if (!font_) {
    log_error("text: cannot open font {} ({}); using the built-in stroke font", path_, TTF_GetError());
    return;
  }
  TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
}

TextRasterizer::~TextRasterizer() {
  // The font has to be closed before SDL_ttf shuts down.
  if (font_) TTF_CloseFont(font_);
  if (ttf_started_) TTF_Quit();
}

namespace {

// Breaks each line at spaces so that no line is wider than `max_width` (a single word wider
// than that keeps a line of its own). Colours carry over with their words.
template <class Measure>
std::vector<Line> wrap_lines(const std::vector<Line>& lines, int max_width, Measure width_of) {
  std::vector<Line> out;
  const int space = width_of(" ");
  for (const Line& line : lines) {
    // Each input line opens its own output line, so blank lines survive the wrapping.
    out.emplace_back();
    int used = 0;
    for (const Run& run : line) {
      std::size_t at = 0;
      // After the last word `at` is one past the size, which ends the loop. Text ending in a space
      // gets a last pass with at == size, where the word is empty and skipped.
      while (at <= run.text.size()) {
        std::size_t end = run.text.find(' ', at);
        if (end == std::string::npos) end = run.text.size();
        const std::string word = run.text.substr(at, end - at);
        at = end + 1;
        // Empty words come from leading or repeated spaces, which thus collapse when wrapping is
        // on.
        if (word.empty()) continue;
        const int w = width_of(word);
        // With a limit of 100, a space of 5 and 60 used, a word of 40 would reach 105 and moves
        // down. The test for used > 0 lets an overlong word go on an empty line instead of leaving
        // a blank one before it.
        if (used > 0 && used + space + w > max_width) {
          out.emplace_back();
          used = 0;
        }
        Line& current = out.back();
        const std::string piece = used > 0 ? " " + word : word;
        // Neighbouring words of one colour join into a single run, so they are measured and drawn
        // as one string.
        if (!current.empty() && current.back().color == run.color) current.back().text += piece;
        else current.push_back({piece, run.color});
        used += (used > 0 ? space : 0) + w;
      }
    }
  }
  return out;
}

}  // namespace

// All measuring happens before the image is allocated, so the font size, the wrapping and the line
// widths must be settled in that order.
raster::Image TextRasterizer::render(std::string_view text, int pixel_size, glm::vec4 color, bool rich,
                                     int wrap_width) {
  pixel_size = std::clamp(pixel_size, 1, 1024);
  std::vector<Line> lines = layout_runs(text, color, rich);
  bool any = false;
  for (const Line& l : lines) any = any || !l.empty();
  // Text made only of tags or line breaks has no runs and counts as empty.
  if (!any) return {};
  const float em = static_cast<float>(pixel_size);
  // Whole-number division: one pixel below size 36, two from 36 on.
  const int shadow = std::max(1, pixel_size / 18);

  // Has to come before width_of() is first used, since SDL_ttf measures at the font's current
  // size.
  if (font_ && font_px_ != pixel_size) {
    TTF_SetFontSize(font_, pixel_size);
    font_px_ = pixel_size;
  }
  auto width_of = [this, em](const std::string& run) {
    int rw = 0, rh = 0;
    if (font_) TTF_SizeUTF8(font_, run.c_str(), &rw, &rh);
    else rw = stroke_width(run, em);
    return rw;
  };
  if (wrap_width > 0) lines = wrap_lines(lines, wrap_width, width_of);
  const int skip = font_ ? TTF_FontLineSkip(font_) : static_cast<int>(std::ceil(em * 1.15f));
  std::vector<int> widths;
  int width = 0;
  for (const Line& l : lines) {
    int w = 0;
    for (const Run& r : l) w += width_of(r.text);
    widths.push_back(w);
    width = std::max(width, w);
  }
  // The extra pixels on the right and at the bottom hold the shadow: width 100 and two lines of 23
  // with a shadow of 1 make 101 x 47.
  raster::Image out({width + shadow, skip * static_cast<int>(lines.size()) + shadow});
  // Each run is drawn twice: a soft dark shadow below right, then the run itself.
  for (int pass = 0; pass < 2; ++pass) {
    // The whole text's shadow goes down in the first pass, so no run's shadow darkens the letters
    // of a neighbour.
    const int off = pass == 0 ? shadow : 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
      // With widths of 100 and 60, the shorter line starts at 20.
      int x = (width - widths[li]) / 2 + off;  // lines centre on each other
      const int y = static_cast<int>(li) * skip + off;
      for (const Run& r : lines[li]) {
        // The shadow fades with its run: a run at alpha 0.5 casts one at 0.175.
        glm::vec4 c = pass == 0 ? glm::vec4(0.f, 0.f, 0.f, 0.35f * r.color.a) : r.color;
        if (!font_) {
          draw_stroke_text(r.text, em, x, y, c, out);
          x += stroke_width(r.text, em);
          continue;
        }
        // Rendered in white because only the alpha is read, as coverage; blend() applies the run's
        // colour.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font_, r.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // RGBA32 fixes the byte order as R, G, B, A on any machine, so alpha is the fourth byte of
        // each pixel.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        // The converted surface is a separate copy, so the source can go before the null check and
        // is freed on both paths.
        SDL_FreeSurface(s);
        if (!rgba) continue;
        SDL_LockSurface(rgba);
        for (int sy = 0; sy < rgba->h; ++sy) {
          // Rows are stepped by pitch, as a surface may pad them beyond w * 4 bytes.
          const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + sy * rgba->pitch;
          for (int sx = 0; sx < rgba->w; ++sx) {
            std::uint8_t a = row[sx * 4 + 3];
            if (a) out.blend(x + sx, y + sy, c, static_cast<float>(a) / 255.f);
          }
        }
        SDL_UnlockSurface(rgba);
        x += rgba->w;
        SDL_FreeSurface(rgba);
      }
    }
  }
  return out;
}

}  // namespace gt
