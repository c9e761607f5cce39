#include <gtest/gtest.h>

#include "look/stylecontroller.h"
#include "look/watercolor.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Style : public GameFixture {};

TEST_F(Style, ThemeInUseIsEmptyOnAFreshInstallAndSurvivesARestart) {
  start(1);
  EXPECT_EQ(Stylecontroller::instance->themeuse(), "");
  Stylecontroller::instance->set_themeuse("themeballcolor");
  app.reset();
  start(1);
  EXPECT_EQ(Stylecontroller::instance->themeuse(), "themeballcolor");
}

TEST_F(Style, BallsTakeTheMaterialOfTheirColourId) {
  start(3);  // nine tubes, colours 1..7
  for (Column* c : game().columnList)
    for (Ball* b : c->balls) {
      ASSERT_LT(static_cast<std::size_t>(b->ID), Stylecontroller::instance->BallColor.size());
      EXPECT_EQ(b->node().find_in_children<MeshRenderer>()->material(),
                Stylecontroller::instance->BallColor[static_cast<std::size_t>(b->ID)]);
    }
}

TEST_F(Style, WaterTakesAColourOfItsListAtEveryBuild) {
  start(1);
  Watercolor& water = *Watercolor::instance;
  water.colors = {{0.1f, 0.2f, 0.3f, 0.5f}};
  game().Runlevel();
  EXPECT_EQ(water.watermaterial->color(), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
  water.colors.clear();
  game().Runlevel();
  EXPECT_EQ(water.watermaterial->color(), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f)) << "an empty list keeps the colour";
}

}  // namespace
}  // namespace gt::test
