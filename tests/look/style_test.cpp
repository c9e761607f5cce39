/*
 * Checks that the theme in use dresses the whole board: ball and tube meshes and materials, water
 * tint, backdrop and text colour. Stylecontroller holds the choice and keeps it in the
 * preferences, ThemeLook supplies the meshes and materials, and expect_board_in() reads them back
 * from the pooled nodes and the other objects that wear them. A theme arrives either from the
 * preferences at the start or through set_themeuse(), which restyles within the call. Resetting
 * app and calling start() again plays a restart with the preferences kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "board/object_pooler.h"
#include "panels/infomation_panel.h"
#include "look/rubber_effect.h"
#include "look/stylecontroller.h"
#include "look/theme_look.h"
#include "look/watercolor.h"
#include "platform/render/backdrop.h"
#include "platform/ui/label.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Style : public GameFixture {
 protected:
  /// Stores `id` as the theme in use before the game starts.
  void store_theme_before_start(const std::string& id) {
    customise = [id](GameSetup& setup) {
      // The hook already in place is kept and run first, so the theme is added to the earlier
      // preparations instead of replacing them. Both it and the id are captured by value, because
      // the lambda runs after this function has returned.
      auto earlier = setup.before_start;
      setup.before_start = [earlier, id](const AppOptions& o) {
        if (earlier) earlier(o);
        Preferences::main().set_text(Stylecontroller::kThemeKey, id);
      };
    };
  }
  static const ThemeLook& look_of(std::string_view id) {
    // Returns a reference to the listed look and not a copy, because expect_board_in() compares
    // its address with that of the look in use.
    for (const ThemeLook& l : ThemeLook::all())
      if (l.theme().id == id) return l;
    throw std::runtime_error("no theme " + std::string(id));
  }
  /// Every pooled ball and tube wears `look` (the ball in its colour id's material).
  void expect_board_in(const ThemeLook& look) {
    for (Node* n : ObjectPooler::Instance->pooled("ball")) {
      auto* r = n->get<MeshRenderer>();
      EXPECT_EQ(r->mesh(), look.ball_mesh());
      // The colour id indexes the list directly, with no shift by one, although the colours in
      // play start at 1.
      EXPECT_EQ(r->material(), look.balls()[static_cast<std::size_t>(n->get<Ball>()->ID)]);
    }
    for (Node* n : ObjectPooler::Instance->pooled("column")) {
      EXPECT_EQ(n->get<MeshRenderer>()->mesh(), look.tube_mesh());
      EXPECT_EQ(n->get<MeshRenderer>()->material(), look.glass());
    }
    const Theme& t = look.theme();
    EXPECT_EQ(Watercolor::instance->colors.size(), t.water.size());
    EXPECT_NE(std::find(t.water.begin(), t.water.end(), Watercolor::instance->watermaterial->color()), t.water.end())
        << "the water wears one of the theme's tints";
    Backdrop* backdrop = Stylecontroller::instance->backdrop;
    // A failed ASSERT leaves just this helper, not the test that called it. It is there to protect
    // the reads through the pointer below.
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->top(), t.backdrop_top);
    EXPECT_EQ(backdrop->bottom(), t.backdrop_bottom);
    EXPECT_EQ(glm::vec3(InfomationPanel::instance->LevelText->color()), t.ink);
    EXPECT_EQ(Stylecontroller::instance->look_in_use(), &look);
  }
};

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
      // Guards the index used below. A negative id fails here too, since the cast turns it into a
      // huge number.
      ASSERT_LT(static_cast<std::size_t>(b->ID), Stylecontroller::instance->BallColor.size());
      EXPECT_EQ(b->node().find_in_children<MeshRenderer>()->material(),
                Stylecontroller::instance->BallColor[static_cast<std::size_t>(b->ID)]);
    }
}

TEST_F(Style, PuttingAThemeInUseRestylesTheBoardAtOnceWithoutMovingABall) {
  start(3);
  expect_board_in(look_of(kDefaultThemeId));
  std::vector<glm::vec3> before;
  std::vector<int> colours;
  for (Column* c : game().columnList)
    for (Ball* b : c->balls) {
      // Positions and colours are stored in column and ball order. The check after each change of
      // theme walks the board in the same order, so one running index matches them up.
      before.push_back(b->transform().position());
      colours.push_back(b->ID);
    }
  // The pick is remembered as a place in the list and not as a colour, since the tints differ from
  // theme to theme.
  const std::size_t water_pick = [] {
    auto& w = *Watercolor::instance;
    return static_cast<std::size_t>(std::find(w.colors.begin(), w.colors.end(), w.watermaterial->color()) - w.colors.begin());
  }();

  for (std::string_view id : {"thememetal", "themeemoji", "themeballcolor"}) {
    SCOPED_TRACE(std::string(id));
    Stylecontroller::instance->set_themeuse(std::string(id));  // no frame in between
    EXPECT_EQ(Stylecontroller::instance->themeuse(), id);
    expect_board_in(look_of(id));
    std::size_t k = 0;
    for (Column* c : game().columnList)
      for (Ball* b : c->balls) {
        EXPECT_EQ(b->transform().position(), before[k]);
        // The index moves on here, after the position above has been compared with the same entry.
        EXPECT_EQ(b->ID, colours[k++]);
      }
    auto& w = *Watercolor::instance;
    // The first pick is wrapped to the length of the current list: pick 3 in a list of three tints
    // gives entry 0.
    EXPECT_EQ(w.watermaterial->color(), w.colors[water_pick % w.colors.size()]) << "the level keeps its pick";
  }
}

TEST_F(Style, BallsWobbleInTheNewShapeInTheirOneRubberCopy) {
  start(3);
  // Collects the address of each ball's working mesh, so that equal lists mean that no copy was
  // replaced. It also wakes every rubber it finds, which makes the next frame draw the copy and
  // not the shared mesh.
  auto copies = [this] {
    std::vector<const Mesh*> out;
    for (Column* c : game().columnList)
      for (Ball* b : c->balls)
        if (auto* rubber = b->node().get<RubberEffect>()) {
          rubber->WakeUp();
          out.push_back(rubber->WorkingMesh.get());
        }
    return out;
  };
  const auto first = copies();
  // With no rubber on the board the loops below would check nothing and pass.
  ASSERT_FALSE(first.empty());
  Stylecontroller::instance->set_themeuse("themegems");
  // The renderers get the new mesh within the call above, but the rubber takes it up in its next
  // frame.
  frames(1);
  const Mesh& gem = *look_of("themegems").ball_mesh();
  for (Column* c : game().columnList)
    for (Ball* b : c->balls)
      if (auto* rubber = b->node().get<RubberEffect>()) {
        EXPECT_EQ(rubber->OriginalMesh, look_of("themegems").ball_mesh());
        ASSERT_EQ(rubber->WorkingMesh->vertex_count(), gem.vertex_count());
        // The data pointers are compared, not the contents: the copy has vertices of its own but
        // shares the index list of the theme's mesh.
        EXPECT_EQ(rubber->WorkingMesh->indices().data(), gem.indices().data());
        EXPECT_EQ(rubber->WorkingMesh->vertices()[0].normal, gem.vertices()[0].normal) << "the gem's own shape";
        EXPECT_EQ(b->node().get<MeshRenderer>()->drawn_mesh(), rubber->WorkingMesh) << "awake: the copy is drawn";
      }
  EXPECT_EQ(copies(), first) << "each ball reshapes its one copy";
  // Going back to the default shape checks that the same copies can be refilled a second time.
  Stylecontroller::instance->set_themeuse(std::string(kDefaultThemeId));
  frames(1);
  EXPECT_EQ(copies(), first);
  for (const Mesh* copy : copies()) EXPECT_EQ(copy->vertex_count(), look_of(kDefaultThemeId).ball_mesh()->vertex_count());

  // Classic and metal balls are both spheres: one mesh for both.
  EXPECT_EQ(look_of("thememetal").ball_mesh(), look_of(kDefaultThemeId).ball_mesh());
  EXPECT_NE(look_of("themecandy").ball_mesh(), look_of(kDefaultThemeId).ball_mesh()) << "candy is a lentil";
  EXPECT_EQ(look_of("themeforest").tube_mesh(), look_of("thememetal").tube_mesh()) << "both are bottles";
}

TEST_F(Style, TheStoredThemeDressesTheBoardAtEveryStart) {
  store_theme_before_start("themeneon");
  start(3);
  expect_board_in(look_of("themeneon"));
  app.reset();
  // With the hook gone nothing writes the theme before the second start, so it can come only from
  // the preferences that the first run left behind.
  customise = nullptr;
  start(3);
  expect_board_in(look_of("themeneon"));
}

TEST_F(Style, AStoredIdOfNoThemeDrawsTheDefaultWithOneWarningAndIsKept) {
  store_theme_before_start("themebogus");
  start(3);
  expect_board_in(look_of(kDefaultThemeId));
  auto warnings = texts(startup_log, "warning");
  // Counts the warnings that name the unknown id, so that unrelated ones do not disturb the
  // result.
  ASSERT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) { return w.find("themebogus") != std::string::npos; }),
            1);
  EXPECT_EQ(Preferences::main().get_text(Stylecontroller::kThemeKey), "themebogus") << "nothing rewritten";
}

TEST_F(Style, WaterTakesAColourOfItsListAtEveryBuild) {
  start(1);
  Watercolor& water = *Watercolor::instance;
  // A list with one entry leaves the water one possible pick, which makes the result of the
  // rebuild certain.
  water.colors = {{0.1f, 0.2f, 0.3f, 0.5f}};
  game().Runlevel();
  EXPECT_EQ(water.watermaterial->color(), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
  water.colors.clear();
  game().Runlevel();
  EXPECT_EQ(water.watermaterial->color(), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f)) << "an empty list keeps the colour";
}

}  // namespace
}  // namespace gt::test
