#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect.h"

namespace gt {
namespace {

constexpr float kTol = 0.01f;

void expect_rect(const ScreenRect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, kTol);
  EXPECT_NEAR(r.min.y, min.y, kTol);
  EXPECT_NEAR(r.max.x, max.x, kTol);
  EXPECT_NEAR(r.max.y, max.y, kTol);
}

TEST(CanvasScaler, LogAverageOfWidthAndHeightRatios) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  Case cases[] = {
      {{1080, 1920}, 0.f, 1.f},      {{1080, 1920}, 1.f, 1.f},
      {{1080, 2340}, 0.f, 1.f},      {{1080, 2340}, 1.f, 2340.f / 1920.f},
      {{1536, 2048}, 1.f, 2048.f / 1920.f},
      {{1920, 1080}, 1.f, 0.5625f},  {{1920, 1080}, 0.f, 1920.f / 1080.f},
      {{2160, 960}, 0.5f, 1.f},      // 2x wider and 2x shorter cancel out
      {{540, 1920}, 0.5f, 0.70711f},  // half the width, full height: 2^-0.5
      {{1080, 1920}, 7.f, 1.f},      // match is clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " m" << c.match);
    CanvasScaler scaler;
    scaler.set_match(c.match);
    EXPECT_NEAR(scaler.scale_factor(c.screen), c.scale, 1e-4f);
  }
}

class Layout : public ::testing::Test {
 protected:
  void TearDown() override { Screen::set_size({1080, 1920}); }

  void build() {
    Node& root = scene.create_node("Canvas");
    root.add<Canvas>();
    scaler = &root.add<CanvasScaler>();
    // A 200 x 100 badge hanging on the top right corner, 50 px in.
    Node& badge_node = scene.create_node("Badge", &root);
    badge = &badge_node.add<Rect>();
    badge->set_anchors({1.f, 1.f}, {1.f, 1.f});
    badge->set_pivot({1.f, 1.f});
    badge->set_size_delta({200.f, 100.f});
    badge->set_anchored_position({-50.f, -50.f});
    // A bar along the bottom, full width less 50 px each side, 150 px high.
    Node& bar_node = scene.create_node("Bar", &root);
    bar = &bar_node.add<Rect>();
    bar->set_anchors({0.f, 0.f}, {1.f, 0.f});
    bar->set_pivot({0.5f, 0.f});
    bar->set_size_delta({-100.f, 150.f});
    // A 100 x 50 cell at the bar's centre, shifted 200 right.
    Node& cell_node = scene.create_node("Cell", &bar_node);
    cell = &cell_node.add<Rect>();
    cell->set_size_delta({100.f, 50.f});
    cell->set_anchored_position({200.f, 0.f});
  }

  void use_screen(int w, int h, float match) {
    Screen::set_size({w, h});
    scaler->set_match(match);
  }

  Scene scene{"ui"};
  CanvasScaler* scaler = nullptr;
  Rect* badge = nullptr;
  Rect* bar = nullptr;
  Rect* cell = nullptr;
};

TEST_F(Layout, AnchorsAndPivotsAtTwoScreensAndMatchValues) {
  build();
  use_screen(1080, 1920, 1.f);
  expect_rect(badge->screen_rect(), {830, 50}, {1030, 150});
  expect_rect(bar->screen_rect(), {50, 1770}, {1030, 1920});
  expect_rect(cell->screen_rect(), {690, 1820}, {790, 1870});

  // Taller phone, fitted to the width: scale 1, the bottom bar follows the bottom edge.
  use_screen(1080, 2340, 0.f);
  expect_rect(badge->screen_rect(), {830, 50}, {1030, 150});
  expect_rect(bar->screen_rect(), {50, 2190}, {1030, 2340});
  expect_rect(cell->screen_rect(), {690, 2240}, {790, 2290});

  // Tablet fitted to the height: scale 2048/1920, the canvas is 1440 reference px wide.
  use_screen(1536, 2048, 1.f);
  float s = 2048.f / 1920.f;
  expect_rect(badge->screen_rect(), {1536 - 250 * s, 50 * s}, {1536 - 50 * s, 150 * s});
  expect_rect(bar->screen_rect(), {50 * s, 2048 - 150 * s}, {1536 - 50 * s, 2048});
  EXPECT_NEAR(bar->size().x, 1340.f, kTol);
  expect_rect(cell->screen_rect(), {768 + 150 * s, 2048 - 100 * s}, {768 + 250 * s, 2048 - 50 * s});

  // The same tablet fitted to the width instead.
  use_screen(1536, 2048, 0.f);
  float w = 1536.f / 1080.f;
  expect_rect(badge->screen_rect(), {1536 - 250 * w, 50 * w}, {1536 - 50 * w, 150 * w});
}

TEST_F(Layout, LocalPositionMovesTheRectAndStaysRelativeToItsAnchors) {
  build();
  use_screen(1080, 1920, 1.f);
  // A tween moves the badge by its local position, as the game does.
  glm::vec3 local = badge->transform().local_position();
  badge->transform().set_local_position(local + glm::vec3(0.f, -30.f, 0.f));
  EXPECT_NEAR(badge->anchored_position().y, -80.f, kTol);
  expect_rect(badge->screen_rect(), {830, 80}, {1030, 180});

  // After the screen changes the badge keeps its place against the corner.
  use_screen(1080, 2340, 0.f);
  expect_rect(badge->screen_rect(), {830, 80}, {1030, 180});
  EXPECT_NEAR(badge->anchored_position().y, -80.f, kTol);
}

TEST_F(Layout, ParentScaleShrinksChildrenAboutThePivot) {
  build();
  use_screen(1080, 1920, 1.f);
  // A pressed button drawn at 0.9 of its size, centred on its pivot.
  bar->transform().set_local_scale({0.9f, 0.9f, 1.f});
  // Bar pivot: bottom centre (540, 1920). Cell centre was 200 right, 75 up of it.
  expect_rect(cell->screen_rect(), {540 + 180 - 45, 1920 - 67.5f - 22.5f},
              {540 + 180 + 45, 1920 - 67.5f + 22.5f});
}

}  // namespace
}  // namespace gt
