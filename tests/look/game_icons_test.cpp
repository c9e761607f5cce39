#include <gtest/gtest.h>

#include <string>

#include "look/game_icons.h"

namespace gt {
namespace {

const SpriteAtlas& atlas() {
  static const SpriteAtlas a(game_icons());
  return a;
}

glm::u8vec4 sprite_pixel(const SpriteInfo& s, glm::vec2 unit) {
  // unit: -1..1, y up, as the sprites are drawn.
  glm::vec2 atlas_size(atlas().image().size);
  glm::vec2 uv = glm::mix(s.uv_min, s.uv_max, glm::vec2(unit.x * 0.5f + 0.5f, 0.5f - unit.y * 0.5f));
  glm::ivec2 p(uv * atlas_size);
  return atlas().image().at(p.x, p.y);
}

TEST(GameIcons, DrawsEverySpriteTheGameNames) {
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

TEST(GameIcons, ShapesAreWhereTheyBelong) {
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

TEST(GameIcons, TheAppIconIsDrawnAtTheSizeAskedAndAnUnknownIdIsNothing) {
  for (int size : {16, 192, 512}) {
    const raster::Image icon = draw_icon("appicon", size);
    ASSERT_EQ(icon.size, glm::ivec2(size)) << size;
    EXPECT_GT(icon.at(size / 2, size / 2).a, 200) << size;
  }
  EXPECT_TRUE(draw_icon("no such icon", 64).rgba.empty());
}

}  // namespace
}  // namespace gt
