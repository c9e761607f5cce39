#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "platform/ui/draw/sprite_atlas.h"
#include "platform/ui/draw/text_rasterizer.h"

namespace gt {
namespace {

const SpriteAtlas& atlas() {
  static const SpriteAtlas a;
  return a;
}

glm::u8vec4 sprite_pixel(const SpriteInfo& s, glm::vec2 unit) {
  // unit: -1..1, y up, as the sprites are drawn.
  glm::vec2 atlas_size(atlas().image().size);
  glm::vec2 uv = glm::mix(s.uv_min, s.uv_max, glm::vec2(unit.x * 0.5f + 0.5f, 0.5f - unit.y * 0.5f));
  glm::ivec2 p(uv * atlas_size);
  return atlas().image().at(p.x, p.y);
}

TEST(SpriteAtlas, DrawsEverySpriteTheGameNames) {
  for (const char* id : {"rounded", "coin", "star", "lock", "tick", "undo", "video", "restart", "gear", "shop",
                         "hand", "close", "circle", "pill", "play", "music", "sound", "plus", "shapes"}) {
    const SpriteInfo* s = atlas().find(id);
    ASSERT_NE(s, nullptr) << id;
    int opaque = 0, clear = 0;
    for (int y = -9; y <= 9; ++y)
      for (int x = -9; x <= 9; ++x) {
        std::uint8_t a = sprite_pixel(*s, {x / 10.f, y / 10.f}).a;
        opaque += a > 200;
        clear += a < 20;
      }
    EXPECT_GT(opaque, 20) << id << " draws something";
    if (std::string(id) != "rounded" && std::string(id) != "pill") {
      EXPECT_GT(clear, 20) << id << " has a shape";
    }
  }
  EXPECT_EQ(atlas().find("no such sprite"), nullptr);
  // Corners of icons stay transparent so they sit on any button.
  EXPECT_EQ(sprite_pixel(*atlas().find("coin"), {0.97f, 0.97f}).a, 0);
  EXPECT_GT(atlas().find("rounded")->border, 0.f) << "panels are nine-sliced";
}

TEST(SpriteAtlas, ShapesAreWhereTheyBelong) {
  // The coin is gold in the middle; the close mark is a white cross on red.
  glm::u8vec4 coin = sprite_pixel(*atlas().find("coin"), {0.f, 0.2f});
  EXPECT_GT(coin.r, 200);
  EXPECT_GT(coin.r, coin.b + 100);
  glm::u8vec4 cross = sprite_pixel(*atlas().find("close"), {0.f, 0.f});
  EXPECT_GT(cross.g, 230);
  glm::u8vec4 red = sprite_pixel(*atlas().find("close"), {0.f, 0.7f});
  EXPECT_GT(red.r, red.g + 80);
  // The tick's stroke passes through its corner point and leaves the top left empty.
  EXPECT_GT(sprite_pixel(*atlas().find("tick"), {-0.18f, -0.45f}).a, 200);
  EXPECT_EQ(sprite_pixel(*atlas().find("tick"), {-0.7f, 0.7f}).a, 0);
  // Panels are white so the image colour tints them.
  glm::u8vec4 panel = sprite_pixel(*atlas().find("rounded"), {0.f, 0.5f});
  EXPECT_EQ(panel.a, 255);
  EXPECT_GT(std::min({panel.r, panel.g, panel.b}), 230);
  glm::vec2 white = atlas().white_uv() * glm::vec2(atlas().image().size);
  EXPECT_EQ(atlas().image().at(static_cast<int>(white.x), static_cast<int>(white.y)), glm::u8vec4(255));
}

int ink(const raster::Image& img) {
  int n = 0;
  for (int y = 0; y < img.size.y; ++y)
    for (int x = 0; x < img.size.x; ++x) n += img.at(x, y).a > 128;
  return n;
}

TEST(SpriteAtlas, GrowsByTheGamesPaintingsUntilItsPixelsAreHandedOver) {
  SpriteAtlas a;
  const glm::ivec2 start = a.image().size;
  auto fill = [](raster::Image& cell) { cell.blend(5, 5, {1.f, 0.f, 0.f, 1.f}, 1.f); };
  const std::vector<SpritePainting> extra = {{"one", fill}, {"coin", fill}, {"one", fill}, {"two", fill}};
  EXPECT_EQ(a.add(extra), 2u) << "a held id keeps its picture; a repeated id is painted once";
  const SpriteInfo* one = a.find("one");
  ASSERT_NE(one, nullptr);
  const glm::ivec2 at(one->uv_min * glm::vec2(a.image().size));
  EXPECT_EQ(a.image().at(at.x + 5, at.y + 5), glm::u8vec4(255, 0, 0, 255));
  EXPECT_GE(a.image().size.y, start.y);

  const glm::ivec2 size = a.image().size;
  const raster::Image pixels = a.release_image();
  EXPECT_EQ(pixels.size, size);
  EXPECT_EQ(pixels.rgba.size(), static_cast<std::size_t>(size.x * size.y * 4));
  EXPECT_TRUE(a.image().rgba.empty());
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
  EXPECT_NEAR(static_cast<float>(big.size.x) / static_cast<float>(small.size.x), 4.f, 0.6f);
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
  const raster::Image wrapped = text.render(message, 40, glm::vec4(1.f), true, one.size.x * 6 / 10);
  EXPECT_LE(wrapped.size.x, one.size.x * 6 / 10 + 4) << "no line wider than asked (the shadow aside)";
  EXPECT_GE(wrapped.size.y, 2 * one.size.y - 8) << "two lines";
  EXPECT_LT(wrapped.size.y, 3 * one.size.y - 8);
  EXPECT_NEAR(ink(wrapped), ink(one), ink(one) / 20) << "the same glyphs, spaces dropped at the breaks";
  EXPECT_EQ(text.render(message, 40, glm::vec4(1.f), true, 100000).size, one.size) << "room enough: one line";
  const raster::Image word = text.render("Unbreakable", 40, glm::vec4(1.f), false, 10);
  EXPECT_EQ(word.size, text.render("Unbreakable", 40, glm::vec4(1.f), false).size);
}

TEST(TextRasterizer, WithoutAFontItSaysSoAndDrawsTheStrokeFont) {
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
  TextRasterizer missing("/nonexistent/font.ttf");
  EXPECT_FALSE(missing.has_font());
  EXPECT_GT(ink(missing.render("OK", 40, glm::vec4(1.f), false)), 50);
}

}  // namespace
}  // namespace gt
