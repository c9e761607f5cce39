#include <gtest/gtest.h>

#include "look/camera_scaler.h"
#include "look/ui_scaler.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

TEST(ScreenFit, FieldOfViewAndMatchByScreen) {
  struct Case {
    glm::ivec2 size;
    float fov;
    float match;
  };
  const Case cases[] = {{{1080, 1920}, 45.f, 1.f},
                        {{1080, 2340}, 54.84f, 0.f},
                        {{1536, 2048}, 33.75f, 1.f},
                        {{1920, 1080}, 14.24f, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.x);
    EXPECT_NEAR(CameraScaler::field_of_view_for(c.size), c.fov, 0.01f);
    EXPECT_EQ(UIscaler::match_for(c.size), c.match);
  }
}

class ScreenRefit : public GameFixture {};

TEST_F(ScreenRefit, TheGameSceneRefitsWhenTheScreenChanges) {
  // The driver shows the level test tools above the aid row: at 9:16 the board's band is
  // then shorter than the rule's view holds, and the view opens wider; the taller screen
  // has room and keeps the rule.
  start(1);
  Camera* camera = Camera::main();
  CanvasScaler* scaler = app->scenes().active()->find("Canvas")->get<CanvasScaler>();
  EXPECT_GT(camera->field_of_view(), 45.f + 1.f);
  EXPECT_EQ(scaler->match(), 1.f);
  Screen::set_size({1080, 2340});
  frames(1);
  EXPECT_NEAR(camera->field_of_view(), 54.84f, 0.01f);
  EXPECT_EQ(scaler->match(), 0.f);
  Screen::set_size({1080, 1920});
}

}  // namespace
}  // namespace gt::test
