/*
 * The tests follow the tutorial through the first levels: which labels and hands are shown, which
 * tubes take a tap, and whether the restart button is there. The tutorial lays its own boxes over
 * the tubes, one as the target of the current step and others as marks that keep taps from the
 * tubes. Because these stay attached to tubes that are used again, many tests count them with
 * on_tube after a rebuild, where a leftover box would swallow a tap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/tut_controll.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_router.h"
#include "panels/pause_panel.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

// Board test levels: level 1 is [1,1,1,2] [2,2,2,1] [] [], level 2 has five tubes.
class Tutorial : public GameFixture {
 protected:
  TutControll& tut() { return *TutControll::instance; }
  bool reset_shown() { return PausePanel::instance->ResetBTN->active_in_hierarchy(); }
  bool shown(Label* l) { return l->node().active_in_hierarchy(); }
  /// The tutorial's copies on a tube: hands, and boxes that still catch taps.
  struct OnTube {
    int hands_drawn = 0;
    int targets = 0;
    int marks = 0;
  };
  // Looks only at the direct children of the tube. The tutorial's copies are told apart by name:
  // Hand is a hand, Box1 the target, and any other child whose box takes hits counts as a mark.
  OnTube on_tube(int id) {
    OnTube out;
    Node& n = tube(id)->node();
    for (std::size_t i = 0; i < n.child_count(); ++i) {
      Node& c = n.child(i);
      if (!c.active_in_hierarchy()) continue;
      // An active hand may still be invisible, so it counts only while its mesh is drawn.
      if (c.name() == "Hand" && c.find_in_children<MeshRenderer>()->enabled()) ++out.hands_drawn;
      if (auto* box = c.get<BoxCollider>(); box && box->takes_hits()) (c.name() == "Box1" ? out.targets : out.marks)++;
    }
    return out;
  }
  // Returns the first drawn hand on the tube, or null if there is none.
  Node* hand_on(int id) {
    Node& n = tube(id)->node();
    for (std::size_t i = 0; i < n.child_count(); ++i)
      if (n.child(i).name() == "Hand" && n.child(i).find_in_children<MeshRenderer>()->enabled()) return &n.child(i);
    return nullptr;
  }
  // Stores the level before Runlevel, which builds whatever number is stored, and then lets one
  // frame pass so the new board is in place.
  void rebuild_at(int level) {
    Preferences::main().set_int("jsud", level);
    game().Runlevel();
    frames(1);
  }
};

TEST_F(Tutorial, LevelOneHidesRestartAndPointsAtTubeOneWithABobbingHand) {
  start(1);
  EXPECT_FALSE(reset_shown());
  EXPECT_TRUE(shown(tut().TutText1));
  EXPECT_EQ(tut().TutText1->text(), "Click To Select Ball");
  EXPECT_FALSE(shown(tut().TutText2));
  EXPECT_EQ(on_tube(1).targets, 1);
  EXPECT_EQ(on_tube(1).hands_drawn, 1);
  for (int id : {2, 3, 4}) EXPECT_EQ(on_tube(id).marks, 1) << id;
  Node* hand = hand_on(1);
  ASSERT_NE(hand, nullptr);
  // Both start values lie outside the path of the hand, which is between -0.9 and -0.732, so the
  // first sample replaces them.
  float low = 0.f, high = -10.f;
  // The hand is sampled on every frame, because a single look could not tell a moving hand from
  // one that stands still. The frames must cover both ends of the bob to within 0.002.
  for (int i = 0; i < 150; ++i) {
    frames(1);
    const float y = hand->transform().local_position().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_NEAR(high, -0.732f, 2e-3f);
  EXPECT_NEAR(low, -0.9f, 2e-3f);
}

TEST_F(Tutorial, TheTwoTapsPlayTubeOneThenTubeTwoAndFreeTheOtherTubes) {
  start(1);
  tap_tube(3);
  EXPECT_EQ(game().Ballchoise, nullptr) << "the other tubes wait for the first step";
  tap_tube(1);
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_EQ(game().Ballchoise->IDcolumn, 1);
  EXPECT_EQ(tut().TutText1->text(), "Click To Move Ball");
  // Neither count can be negative, so a sum of 0 means that both are 0.
  EXPECT_EQ(on_tube(1).targets + on_tube(1).hands_drawn, 0) << "the first hint is switched off";
  EXPECT_EQ(on_tube(2).targets, 1);
  EXPECT_EQ(on_tube(2).hands_drawn, 1);
  for (int id : {2, 3, 4}) EXPECT_EQ(on_tube(id).marks, 0) << id;
  tap_tube(2);  // tube 2's tap rule: its top 1 refuses the 2, which goes home, and the 1 is lifted
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_EQ(game().Ballchoise->IDcolumn, 2);
  // The refused 2 has gone home, which shows that the tap reached the tube's own rule and not just
  // the target box.
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(tut().TutText1->text(), "Click To Move Ball");
  EXPECT_EQ(on_tube(2).targets, 1) << "a fresh target and hand stay on tube 2";
  EXPECT_EQ(on_tube(2).hands_drawn, 1);
  // The 1 lifted from tube 2 goes into the empty tube 3, which had refused to react while its mark
  // was on.
  tap_tube(3);  // the marks are off: tube 3 takes the ball
  wait(0.5f);
  EXPECT_EQ(balls(3), std::vector<int>{1});
  EXPECT_EQ(game().Ballchoise, nullptr);
}

TEST_F(Tutorial, ATapOnTheTargetWhilePlayIsPausedChangesNothing) {
  start(1);
  ASSERT_EQ(UiRouter::main().click("OpenPause"), UiCommand::kDone);
  // The target box must respect the pause as the tubes do. If it did not, the lesson would move on
  // without a ball being lifted.
  tap_tube(1);
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_EQ(tut().TutText1->text(), "Click To Select Ball");
  EXPECT_EQ(on_tube(1).targets, 1);
}

TEST_F(Tutorial, LevelTwoShowsTheHintLevelThreeClearsAndLaterLevelsLeaveAlone) {
  start(1);
  tap_tube(1);
  // Level 1 is left in the middle of its lesson, with a ball lifted, so level 2 also has to clear
  // the hint of the second step.
  rebuild_at(2);
  EXPECT_FALSE(reset_shown());
  EXPECT_FALSE(shown(tut().TutText1));
  EXPECT_TRUE(shown(tut().TutText2));
  EXPECT_FALSE(tut().TutText2->text().empty());
  for (Column* c : game().columnList) {
    OnTube t = on_tube(c->ID);
    EXPECT_EQ(t.targets + t.marks + t.hands_drawn, 0) << "tube " << c->ID;
  }
  rebuild_at(3);
  EXPECT_TRUE(reset_shown());
  EXPECT_FALSE(shown(tut().TutText1));
  EXPECT_FALSE(shown(tut().TutText2));
  // Label and button are set by hand to the opposite of what level 3 left. If level 4 wrote either
  // of them, the checks below would see it.
  tut().TutText2->node().show();
  PausePanel::instance->ResetBTN->hide();
  rebuild_at(4);
  EXPECT_TRUE(shown(tut().TutText2)) << "level 4 touches nothing";
  EXPECT_FALSE(reset_shown());
}

TEST_F(Tutorial, StartingAtLevelThreeShowsRestartAndNoLabels) {
  start(3);
  EXPECT_TRUE(reset_shown());
  EXPECT_FALSE(shown(tut().TutText1));
  EXPECT_FALSE(shown(tut().TutText2));
}

// The copies travel with their tubes through the pool; none may catch a tap on a later board.
TEST_F(Tutorial, AfterRestartsOfLevelOneEveryTapOfLevelThreeCounts) {
  start(1);
  // Counts the box colliders under all roots of the active scene, including those of parked
  // objects, so copies that were made again instead of reused would raise the number.
  auto colliders = [this] {
    std::vector<BoxCollider*> all;
    Scene& scene = *app->scenes().active();
    for (std::size_t r = 0; r < scene.root_count(); ++r) scene.root(r).collect_in_children(all);
    return all.size();
  };
  std::size_t first = 0;
  for (int restart = 0; restart < 4; ++restart) {
    // Restarts 0 and 2 come after the first tap, 1 and 3 without it, so the copies are reused from
    // both states of the lesson.
    if (restart % 2 == 0) tap_tube(1);  // half of them after the first step
    game().Runlevel();
    frames(1);
    EXPECT_EQ(on_tube(1).targets, 1);
    // The reference is taken after the first restart, and the later ones must not add to it.
    if (restart == 0) first = colliders();
    EXPECT_EQ(colliders(), first) << "restarts reuse the copies";
  }
  rebuild_at(3);
  for (Column* c : game().columnList) {
    SCOPED_TRACE(c->ID);
    OnTube t = on_tube(c->ID);
    EXPECT_EQ(t.targets + t.marks + t.hands_drawn, 0);
    // An empty tube has no ball to lift, so a tap alone would prove nothing. Dropping a ball from
    // tube 1 shows that the tap got through.
    if (c->balls.empty()) {
      move(1, c->ID);  // an empty tube takes a ball
      EXPECT_EQ(balls(c->ID).size(), 1u) << "the tap reached the tube";
      continue;
    }
    tap_tube(c->ID);
    ASSERT_NE(game().Ballchoise, nullptr) << "the tap reached the tube";
    // Puts the ball back, so the next tube is tapped with nothing in the air.
    tap_tube(c->ID);
    EXPECT_EQ(game().Ballchoise, nullptr);
  }
}

// A solved level played again teaches nothing (its lesson was the level reached's, shown over it);
// back at the level reached, that level's own lesson returns.
TEST_F(Tutorial, AReplayTeachesNothingAndTheLevelReachedTeachesAgainAfterIt) {
  struct Case {
    int reached;
    bool second_lesson_after;  // the level reached shows the level-two hint again
  };
  // Reaching level 2 brings back its hint after the replay; level 4 has no lesson, so nothing may
  // appear.
  for (Case c : {Case{2, true}, Case{4, false}}) {
    SCOPED_TRACE(c.reached);
    start(c.reached);
    ASSERT_TRUE(game().ReplayLevel(1));
    frames(1);
    // While a replay runs this is the number of the replayed level; 0 means that none is running.
    EXPECT_EQ(game().replaying(), 1);
    EXPECT_FALSE(shown(tut().TutText1));
    EXPECT_FALSE(shown(tut().TutText2));
    EXPECT_TRUE(reset_shown());
    for (Column* tube : game().columnList) {
      OnTube t = on_tube(tube->ID);
      EXPECT_EQ(t.targets + t.marks + t.hands_drawn, 0) << "tube " << tube->ID;
    }
    tap_tube(3);
    EXPECT_EQ(game().Ballchoise, nullptr) << "an empty tube lifts nothing";
    tap_tube(2);
    EXPECT_NE(game().Ballchoise, nullptr) << "no mark swallows the tap on tube 2";
    // Puts the ball back before the replay ends.
    tap_tube(2);

    game().EndReplay();
    frames(1);
    EXPECT_EQ(game().replaying(), 0);
    EXPECT_FALSE(shown(tut().TutText1));
    EXPECT_EQ(shown(tut().TutText2), c.second_lesson_after);
    // The restart button is hidden exactly when the hint of level 2 is shown, so one flag gives
    // both expectations.
    EXPECT_EQ(reset_shown(), !c.second_lesson_after);
  }
}

}  // namespace
}  // namespace gt::test
