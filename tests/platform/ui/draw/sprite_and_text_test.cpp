/*
 * Checks the images that UI drawing works from: sprites packed into one atlas, and text turned
 * into pixels. The atlas tests paint a known pixel through a callback and find it again by scaling
 * the sprite's uv corner by the image size. The text tests compare sizes and amounts of ink
 * instead of exact pictures, which leaves room for small differences in glyph shapes. Log capture
 * is shared state, so the test that reads it empties it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "platform/ui/draw/sprite_atlas.h"
#include "platform/ui/draw/text_rasterizer.h"

namespace gt {
namespace {

// Counts the pixels that are more than half opaque, which leaves out the faint edges of glyphs.
int ink(const raster::Image& img) {
  int n = 0;
  for (int y = 0; y < img.size.y; ++y)
    for (int x = 0; x < img.size.x; ++x) n += img.at(x, y).a > 128;
  return n;
}

TEST(SpriteAtlas, PaintsWhatItIsHandedAndPaintsItAgainInTheSamePlaces) {
  auto blue = [](raster::Image& cell) { cell.blend(7, 9, {0.f, 0.f, 1.f, 1.f}, 1.f); };
  // The second "panel" has no border, so finding 30 below proves that the first entry won.
  const std::vector<SpritePainting> given = {{"panel", blue, 30.f}, {"dot", blue}, {"panel", blue}};
  const SpriteAtlas a(given);
  EXPECT_EQ(a.ids(), (std::vector<std::string_view>{"panel", "dot"})) << "the first of each id";
  ASSERT_NE(a.find("panel"), nullptr);
  EXPECT_EQ(a.find("panel")->border, 30.f);
  EXPECT_EQ(a.find("dot")->border, 0.f);
  // Painters draw in cell coordinates, so the pixel sits at the cell's corner plus (7, 9).
  const glm::ivec2 at(a.find("dot")->uv_min * glm::vec2(a.image().size));
  EXPECT_EQ(a.image().at(at.x + 7, at.y + 9), glm::u8vec4(0, 0, 255, 255));
  glm::vec2 white = a.white_uv() * glm::vec2(a.image().size);
  EXPECT_EQ(a.image().at(static_cast<int>(white.x), static_cast<int>(white.y)), glm::u8vec4(255));

  // Building again from paintings() must give the same layout and bytes, so that uv rectangles
  // taken from one atlas also fit the other.
  const SpriteAtlas again(a.paintings());
  for (std::string_view id : a.ids()) {
    EXPECT_EQ(again.find(id)->uv_min, a.find(id)->uv_min) << id;
    EXPECT_EQ(again.find(id)->uv_max, a.find(id)->uv_max) << id;
  }
  EXPECT_EQ(again.image().rgba, a.image().rgba);
  EXPECT_EQ(SpriteAtlas().ids().size(), 0u) << "an atlas handed nothing holds only its white cell";
}

TEST(SpriteAtlas, GrowsByTheGamesPaintingsUntilItsPixelsAreHandedOver) {
  auto fill = [](raster::Image& cell) { cell.blend(5, 5, {1.f, 0.f, 0.f, 1.f}, 1.f); };
  const std::vector<SpritePainting> held = {{"coin", [](raster::Image&) {}}};
  SpriteAtlas a(held);
  const glm::ivec2 start = a.image().size;
  const std::vector<SpritePainting> extra = {{"one", fill}, {"coin", fill}, {"one", fill}, {"two", fill}};
  // Of the four given, "coin" is already held and the second "one" is a repeat, which leaves "one"
  // and "two".
  EXPECT_EQ(a.add(extra), 2u) << "a held id keeps its picture; a repeated id is painted once";
  const SpriteInfo* one = a.find("one");
  ASSERT_NE(one, nullptr);
  // Computed from the image size after add(), since growing the image changes the scale between uv
  // and pixels.
  const glm::ivec2 at(one->uv_min * glm::vec2(a.image().size));
  EXPECT_EQ(a.image().at(at.x + 5, at.y + 5), glm::u8vec4(255, 0, 0, 255));
  EXPECT_GE(a.image().size.y, start.y);

  const glm::ivec2 size = a.image().size;
  const raster::Image pixels = a.release_image();
  EXPECT_EQ(pixels.size, size);
  EXPECT_EQ(pixels.rgba.size(), static_cast<std::size_t>(size.x * size.y * 4));
  EXPECT_TRUE(a.image().rgba.empty());
  // The same pointer as before: handing over the pixels leaves the sprite records in place, so
  // lookups go on working.
  EXPECT_EQ(a.find("one"), one) << "the sprites keep their places";
  const std::vector<SpritePainting> more = {{"three", fill}};
  EXPECT_EQ(a.add(more), 0u) << "without its pixels the atlas cannot grow";
  EXPECT_EQ(a.find("three"), nullptr);
}

TEST(TextRasterizer, DejaVuIsFoundAndTextGrowsWithItsPixelSize) {
  const std::string path = find_dejavu_font();
  ASSERT_FALSE(path.empty()) << "fonts-dejavu-core is a dependency";
  EXPECT_NE(path.find("DejaVu"), std::string::npos);
  TextRasterizer text(path);
  ASSERT_TRUE(text.has_font());
  raster::Image small = text.render("Level 12", 20, glm::vec4(1.f), true);
  raster::Image big = text.render("Level 12", 80, glm::vec4(1.f), true);
  // 80 / 20 = 4, with a tolerance for rounding and for parts of the image that do not grow in step
  // with the text.
  EXPECT_NEAR(static_cast<float>(big.size.x) / static_cast<float>(small.size.x), 4.f, 0.6f);
  // Four times the size means about 16 times the area; half of that is asked for, as thin strokes
  // at 20 px lose much of their ink to the threshold.
  EXPECT_GT(ink(big), 8 * ink(small)) << "rasterised at the size asked, not scaled";
  EXPECT_EQ(text.render("", 40, glm::vec4(1.f), true).size, glm::ivec2(0));
  raster::Image two = text.render("A\nB", 40, glm::vec4(1.f), false);
  EXPECT_GT(two.size.y, 2 * 40) << "lines break at newlines";
}

TEST(TextRasterizer, RichTextColoursItsRunsAndHidesItsTags) {
  TextRasterizer text(find_dejavu_font());
  raster::Image plain = text.render("XX", 60, glm::vec4(1.f), true);
  raster::Image tagged = text.render("<color=#FF0000>X</color>X", 60, glm::vec4(1.f), true);
  EXPECT_EQ(plain.size, tagged.size) << "tags take no room";
  int red = 0, white = 0;
  for (int y = 0; y < tagged.size.y; ++y)
    for (int x = 0; x < tagged.size.x; ++x) {
      glm::u8vec4 p = tagged.at(x, y);
      // Skips blended edge pixels, whose colour is not clearly that of either run.
      if (p.a < 250) continue;
      if (p.r > 200 && p.g < 60) ++red;
      if (p.r > 240 && p.g > 240) ++white;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 50);
  raster::Image shown = text.render("<b>", 60, glm::vec4(1.f), false);
  EXPECT_GT(shown.size.x, 0) << "without rich text the tag is plain text";
}

TEST(TextRasterizer, AWidthBreaksLinesAtSpacesAndAWordTooLongKeepsItsOwnLine) {
  TextRasterizer text(find_dejavu_font());
  const std::string message = "No way out from here: <color=#FF0000>undo</color> or add a tube";
  const raster::Image one = text.render(message, 40, glm::vec4(1.f), true);
  // 60 percent of the full width is too little for one line but enough for two, so the height must
  // land between two and three lines.
  const raster::Image wrapped = text.render(message, 40, glm::vec4(1.f), true, one.size.x * 6 / 10);
  EXPECT_LE(wrapped.size.x, one.size.x * 6 / 10 + 4) << "no line wider than asked (the shadow aside)";
  EXPECT_GE(wrapped.size.y, 2 * one.size.y - 8) << "two lines";
  EXPECT_LT(wrapped.size.y, 3 * one.size.y - 8);
  EXPECT_NEAR(ink(wrapped), ink(one), ink(one) / 20) << "the same glyphs, spaces dropped at the breaks";
  EXPECT_EQ(text.render(message, 40, glm::vec4(1.f), true, 100000).size, one.size) << "room enough: one line";
  // 10 px is narrower than the word and there is no space to break at, so the result matches the
  // text without a width.
  const raster::Image word = text.render("Unbreakable", 40, glm::vec4(1.f), false, 10);
  EXPECT_EQ(word.size, text.render("Unbreakable", 40, glm::vec4(1.f), false).size);
}

TEST(TextRasterizer, WithoutAFontItSaysSoAndDrawsTheStrokeFont) {
  // Drops what was logged earlier, so that the error found below comes from this rasterizer.
  Log::capture().take();
  TextRasterizer text(std::string{});
  EXPECT_FALSE(text.has_font());
  bool said = false;
  for (auto& e : Log::capture().take())
    said = said || (e.level == "error" && e.text.find("DejaVu") != std::string::npos &&
                    e.text.find("built-in") != std::string::npos);
  EXPECT_TRUE(said) << "one clear error in the log";
  raster::Image img = text.render("Level 7", 48, glm::vec4(1.f), true);
  EXPECT_GT(img.size.x, 48 * 3);
  EXPECT_GT(ink(img), 300) << "readable strokes";
  // A path that cannot be opened ends in the same built-in strokes as an empty one.
  TextRasterizer missing("/nonexistent/font.ttf");
  EXPECT_FALSE(missing.has_font());
  EXPECT_GT(ink(missing.render("OK", 40, glm::vec4(1.f), false)), 50);
}

}  // namespace
}  // namespace gt
