/*
 * Drives the UI router as a frame loop would and checks what reaches the widgets: presses, clicks,
 * typing, drags, wheel turns and commands by name. Events are injected into an Input, frame()
 * makes them the current pointer and text, and the router passes those to the widgets of the scene
 * it watches. Button hooks write to one shared journal, so a test compares the exact order of
 * events and clears the journal between steps. The scroll tests build a long list on the same
 * fixture and measure it by where its content's top edge stands on the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_router.h"

namespace gt {
namespace {

// A 1080 x 1920 screen at scale 1, so reference pixels are screen pixels; the canvas centre
// is (540, 960).
class Router : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size is static state shared by the whole process, so every test sets it again before it
    // builds its canvas.
    Screen::set_size({1080, 1920});
    canvas = &scene.create_node("Canvas");
    canvas->add<Canvas>();
    canvas->add<CanvasScaler>().set_match(1.f);
    // The router is given the scene, not a list of widgets, so the tests can go on adding nodes
    // after this call.
    router.watch(&scene);
  }

  // The offset is from the canvas centre to the element's centre: {-300, 0} puts it at screen x
  // 540 - 300 = 240. Rect offsets count y upwards while screen positions count it downwards, so a
  // negative y offset lies lower on the screen.
  Rect& place(Node& n, glm::vec2 centre_offset, glm::vec2 size) {
    Rect& r = n.add<Rect>();
    r.set_size_delta(size);
    r.set_anchored_position(centre_offset);
    return r;
  }

  /// A button with an image and a journal of its events.
  Button& button(const std::string& name, glm::vec2 offset, glm::vec2 size,
                 Node* parent = nullptr) {
    // Without a parent the button goes straight under the fixture's canvas, and a later call makes
    // a later sibling, which is drawn over the earlier ones.
    Node& n = scene.create_node(name, parent ? parent : canvas);
    place(n, offset, size);
    n.add<Image>();
    Button& b = n.add<Button>();
    // The name is captured by value because the hook runs long after the caller's string, often a
    // temporary, is gone.
    b.on_press.add([this, name] { journal.push_back(name + ".press"); });
    b.on_release.add([this, name] { journal.push_back(name + ".release"); });
    b.on_click.add([this, name] { journal.push_back(name + ".click"); });
    return b;
  }

  // One turn of the loop: begin_frame() has to come first, since the pointer and the text are read
  // from the frame it opens. The pointer goes before the text, so a press that moves the keyboard
  // focus counts before that frame's typing is handed out.
  void frame() {
    input.begin_frame();
    router.process(input.pointer());
    router.process_text(input.typed());
  }
  // Press and release are both queued before the first frame. The second frame makes sure the
  // release has been handled on return, even where the two are dealt out one per frame.
  void tap(float x, float y) {
    input.inject_press(x, y);
    input.inject_release(x, y);
    frame();
    frame();
  }

  // Members are destroyed in reverse order, so the router, which was given this scene's address,
  // goes before the scene does.
  Scene scene{"ui"};
  Node* canvas = nullptr;
  Input input;
  UiRouter router;
  std::vector<std::string> journal;
  using Journal = std::vector<std::string>;
};

// Under covers screen x 340 to 740 and Over 440 to 840. So 640 is inside both, 380 is inside Under
// alone, and (900, 300) misses both.
TEST_F(Router, TopmostElementTakesThePress) {
  button("Under", {0, 0}, {400, 400});
  button("Over", {100, 0}, {400, 400});  // later sibling: drawn on top

  tap(640, 960);  // inside both
  EXPECT_EQ(journal, (Journal{"Over.press", "Over.release", "Over.click"}));
  journal.clear();
  tap(380, 960);  // only under
  EXPECT_EQ(journal, (Journal{"Under.press", "Under.release", "Under.click"}));
  journal.clear();
  tap(900, 300);  // nothing there
  EXPECT_TRUE(journal.empty());
}

// Three ways for the upper button to be out of play. Hidden, it lets the press through; locked but
// still a raycast target, it swallows the press without any event; locked with its image no longer
// a target, it lets the press through again.
TEST_F(Router, HiddenPassesThroughButNotInteractableBlocks) {
  button("Under", {0, 0}, {400, 400});
  Button& over = button("Over", {0, 0}, {400, 400});

  over.node().hide();
  tap(540, 960);
  EXPECT_EQ(journal, (Journal{"Under.press", "Under.release", "Under.click"}));
  journal.clear();

  over.node().show();
  over.set_interactable(false);
  tap(540, 960);
  EXPECT_TRUE(journal.empty()) << "a locked button still covers the one under it";

  // An image that is no raycast target lets the press through.
  over.node().get<Image>()->set_raycast_target(false);
  tap(540, 960);
  EXPECT_EQ(journal, (Journal{"Under.press", "Under.release", "Under.click"}));
}

// A is centred at x 240 and B at x 840. The release is reported to the button that took the press,
// wherever the pointer is by then; the click depends on the pointer being over that same button at
// the release, not on the path between.
TEST_F(Router, ClickOnlyWhenReleasedOverTheSameButton) {
  button("A", {-300, 0}, {200, 200});
  button("B", {300, 0}, {200, 200});

  input.inject_press(240, 960);
  frame();
  input.inject_move(840, 960);
  input.inject_release(840, 960);
  frame();
  frame();
  EXPECT_EQ(journal, (Journal{"A.press", "A.release"})) << "released over B: no click at all";
  journal.clear();

  // Out and back in before the release still clicks.
  input.inject_press(240, 960);
  frame();
  input.inject_move(600, 100);
  frame();
  input.inject_move(250, 950);
  input.inject_release(250, 950);
  frame();
  frame();
  EXPECT_EQ(journal, (Journal{"A.press", "A.release", "A.click"}));
}

// A caption inside a button must not swallow the press meant for the button. The second half shows
// that whether the button is interactable is looked at again at the release, and not only at the
// press.
TEST_F(Router, ChildLabelLeadsToItsButtonAndAHookCanCancelTheClick) {
  Button& b = button("Play", {0, 0}, {300, 120});
  Node& text = scene.create_node("Caption", &b.node());
  text.add<Label>().set_text("Play");
  tap(540, 960);
  EXPECT_EQ(journal, (Journal{"Play.press", "Play.release", "Play.click"}));
  journal.clear();

  // A press hook that locks the button (a panel closing) leaves no click for the release.
  b.on_press.add([&b] { b.set_interactable(false); });
  tap(540, 960);
  EXPECT_EQ(journal, (Journal{"Play.press", "Play.release"}));
}

// The game's own ray cast reads the same pointer after the UI has handled it, so the router must
// leave the pressed state as it is. Code that wants the UI to shield the board has to arrange that
// itself.
TEST_F(Router, PressIsNotConsumedTheBoardRayCastSeesItToo) {
  Node& cam_node = scene.create_node("Camera");
  cam_node.transform().set_local_position({0.f, 0.f, 10.f});
  Camera& cam = cam_node.add<Camera>();
  Node& tube = scene.create_node("Tube");
  tube.add<BoxCollider>();
  button("Over", {0, 0}, {400, 400});  // right over the tube on the screen

  // Only one frame is run here, because pressed_this_frame is read for the very frame in which the
  // press arrived.
  input.inject_press(540, 960);
  frame();
  EXPECT_EQ(journal, (Journal{"Over.press"}));
  const Pointer& p = input.pointer();
  ASSERT_TRUE(p.pressed_this_frame);
  auto hit = Physics::raycast(scene, cam.screen_point_to_ray(p.position, Screen::size()), 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, &tube);
}

// The toggle starts on, so the first tap turns it off.
TEST_F(Router, ToggleFlipsOnClickAndTellsOnlyOnChange) {
  Node& n = scene.create_node("Soundtoggle", canvas);
  place(n, {0, 0}, {200, 100});
  n.add<Image>();
  Toggle& t = n.add<Toggle>();
  std::vector<bool> seen;
  t.on_value_changed.add([&seen](bool on) { seen.push_back(on); });

  tap(540, 960);
  EXPECT_FALSE(t.is_on());
  tap(540, 960);
  EXPECT_TRUE(t.is_on());
  // Neither of these two calls is recorded: the first sets the value it already has, and the
  // second changes the value silently. The toggle is now off, which is what lets the first driver
  // command below count as a change.
  t.set_is_on(true);
  t.set_is_on_without_notify(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  EXPECT_EQ(router.set_toggle("Soundtoggle", true), UiCommand::kDone);
  EXPECT_EQ(router.set_toggle("Soundtoggle", true), UiCommand::kDone);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true})) << "already on: no second change";
  t.set_interactable(false);
  EXPECT_EQ(router.set_toggle("Soundtoggle", false), UiCommand::kNotInteractable);
  EXPECT_TRUE(t.is_on());
}

// Commands by name see only what is shown, and a hidden parent hides its children too:
// NextLevelBTN itself is never hidden, only its panel. A command that works fires the same three
// events in the same order as a real tap, and a refused one fires none.
TEST_F(Router, DriverListsAndClicksShownWidgetsByName) {
  Node& panel = scene.create_node("Victorypanel", canvas);
  button("NextLevelBTN", {0, 0}, {200, 100}, &panel);
  Button& shop = button("ShopBTN", {0, 400}, {200, 100});
  Node& label_node = scene.create_node("LevelText", canvas);
  label_node.add<Label>().set_text("Level 3");

  panel.hide();
  std::vector<std::string> names;
  router.for_each_shown<Button>([&](Button& b) { names.push_back(b.node().name()); });
  EXPECT_EQ(names, (std::vector<std::string>{"ShopBTN"}));
  ASSERT_NE(router.find_shown<Label>("LevelText"), nullptr);
  EXPECT_EQ(router.find_shown<Label>("LevelText")->text(), "Level 3");

  EXPECT_EQ(router.click("NextLevelBTN"), UiCommand::kNotFound) << "hidden";
  EXPECT_EQ(router.click("Missing"), UiCommand::kNotFound);
  EXPECT_EQ(router.click("ShopBTN"), UiCommand::kDone);
  EXPECT_EQ(journal, (Journal{"ShopBTN.press", "ShopBTN.release", "ShopBTN.click"}));
  journal.clear();
  shop.set_interactable(false);
  EXPECT_EQ(router.click("ShopBTN"), UiCommand::kNotInteractable);
  EXPECT_TRUE(journal.empty());
  panel.show();
  EXPECT_EQ(router.click("NextLevelBTN"), UiCommand::kDone);
}

// Close is created later, on a later canvas, yet at order -1 it loses to Game. Sort order between
// canvases therefore outranks the order of creation, and a change of it counts from the next tap.
TEST_F(Router, HigherSortOrderCanvasIsOnTop) {
  button("Game", {0, 0}, {400, 400});
  Node& top = scene.create_node("AdCanvas");
  Canvas& ad_canvas = top.add<Canvas>();
  top.add<CanvasScaler>().set_match(1.f);
  button("Close", {0, 0}, {400, 400}, &top);
  ad_canvas.set_sort_order(-1);
  tap(540, 960);
  EXPECT_EQ(journal.front(), "Game.press");
  journal.clear();
  ad_canvas.set_sort_order(10);
  tap(540, 960);
  EXPECT_EQ(journal.front(), "Close.press");
}

// A 400 x 600 viewport at the canvas centre (screen 340..740 x 660..1260), content 1500 high
// hanging from its top, with a button every 300 px.
class Scroll : public Router {
 protected:
  void SetUp() override {
    Router::SetUp();
    Node& view_node = scene.create_node("Scroll", canvas);
    place(view_node, {0, 0}, {400, 600});
    view_node.add<Image>();
    view = &view_node.add<ScrollView>();
    view->set_horizontal(false);
    Node& content_node = scene.create_node("Content", &view_node);
    content = &content_node.add<Rect>();
    // The anchors span the viewport's top edge, so a width delta of 0 means exactly as wide as the
    // viewport. With the pivot on the top edge too, the content hangs down from there. Its 1500
    // pixels in a 600 pixel view leave 900 to scroll, which puts the content's top between 660 and
    // 660 - 900 = -240.
    content->set_anchors({0.f, 1.f}, {1.f, 1.f});
    content->set_pivot({0.5f, 1.f});
    content->set_size_delta({0.f, 1500.f});
    view->set_content(content);
    for (int i = 0; i < 5; ++i) {
      Node& item = scene.create_node("Item" + std::to_string(i), &content_node);
      Rect& r = item.add<Rect>();
      r.set_anchors({0.5f, 1.f}, {0.5f, 1.f});
      r.set_size_delta({200.f, 200.f});
      // Centres lie 150, 450, 750, 1050 and 1350 below the content's top, which is 810, 1110,
      // 1410, 1710 and 2010 on the screen before any scrolling.
      r.set_anchored_position({0.f, -150.f - 300.f * static_cast<float>(i)});
      item.add<Image>();
      std::string name = item.name();
      item.add<Button>().on_click.add([this, name] { journal.push_back(name + ".click"); });
    }
  }

  // The halfway move gives the view a frame of dragging before the release. The release carries
  // the end position itself, so the content covers the whole distance without another move.
  void drag(glm::vec2 from, glm::vec2 to) {
    input.inject_press(from.x, from.y);
    frame();
    input.inject_move((from.x + to.x) / 2, (from.y + to.y) / 2);
    frame();
    input.inject_release(to.x, to.y);
    frame();
  }

  ScrollView* view = nullptr;
  Rect* content = nullptr;
};

// The first drag starts at y 1000, in the gap between Item0 (710 to 910) and Item1 (1010 to 1210).
// The later two ask for 1200 pixels each, more than the 900 there are, so both have to stop at a
// limit.
TEST_F(Scroll, DragMovesContentAlongAllowedAxesWithinLimits) {
  EXPECT_NEAR(content->screen_rect().min.y, 660.f, 0.01f);
  drag({540, 1000}, {600, 800});  // up 200 and right 60
  EXPECT_NEAR(content->screen_rect().min.y, 460.f, 0.01f);
  EXPECT_NEAR(content->screen_rect().min.x, 340.f, 0.01f) << "horizontal is off";
  EXPECT_FALSE(view->is_dragging());

  drag({540, 1200}, {540, 0});  // far past the end: bottom edges meet
  EXPECT_NEAR(content->screen_rect().max.y, 1260.f, 0.01f);
  drag({540, 700}, {540, 1900});  // far back: top edges meet
  EXPECT_NEAR(content->screen_rect().min.y, 660.f, 0.01f);
}

TEST_F(Scroll, DragFromAButtonCancelsItsClickAndClippedItemsTakeNoPress) {
  drag({540, 810}, {540, 700});  // starts on Item0 (centre y 810)
  EXPECT_TRUE(journal.empty());
  EXPECT_NEAR(content->screen_rect().min.y, 550.f, 0.01f);

  // A short wobble under the drag threshold is still a tap.
  input.inject_press(540, 1000);
  frame();
  input.inject_move(545, 1004);
  input.inject_release(545, 1004);
  frame();
  frame();
  EXPECT_EQ(journal, (Journal{"Item1.click"}));  // Item1 centre now at 1110 - 110 = 1000
  journal.clear();

  // Item2's centre is at 1300 now: below the viewport, drawn clipped, not pressable.
  tap(540, 1300);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Scroll, TheWheelScrollsTheViewUnderThePointerOnly) {
  input.inject_move(540, 1000);
  input.inject_wheel(-2.f);  // towards the user: further down the list
  frame();
  EXPECT_NEAR(content->screen_rect().min.y, 660.f - 2.f * UiRouter::kWheelStep, 0.01f);
  input.inject_wheel(5.f);  // back up, and no further than the top
  frame();
  EXPECT_NEAR(content->screen_rect().min.y, 660.f, 0.01f);
  input.inject_move(100, 100);  // outside the viewport
  input.inject_wheel(-2.f);
  frame();
  EXPECT_NEAR(content->screen_rect().min.y, 660.f, 0.01f);
  EXPECT_TRUE(journal.empty()) << "a turn of the wheel clicks nothing";
}

// The cases run on one view, each from where the last one stopped: 660 to 360, then down to 1260 -
// 1500 = -240, then back to 660. The goal is cut to the limits when the glide is asked for, so the
// easing slows down towards the edge instead of running into it.
TEST_F(Scroll, AGlideEasesToItsGoalWithoutPassingItAndStopsAtTheLimits) {
  struct Case {
    float by;       // asked, screen pixels (y down)
    float reached;  // where the content's top ends up
  };
  // Up 300; then past the end (the goal is held at the bottom edge); then back past the top.
  const Case cases[] = {{-300.f, 360.f}, {-2000.f, 1260.f - 1500.f}, {5000.f, 660.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    const float from = content->screen_rect().min.y;
    view->glide_by({0.f, c.by});
    view->advance_glide(1.f / 60.f);
    const float first = content->screen_rect().min.y - from;
    EXPECT_GT(std::abs(first), 0.f) << "under way at once";
    EXPECT_LT(std::abs(first), std::abs(c.reached - from) * 0.5f) << "not a jump";
    float last_step = first;
    for (int i = 0; i < 60; ++i) {
      const float before = content->screen_rect().min.y;
      view->advance_glide(1.f / 60.f);
      const float step = content->screen_rect().min.y - before;
      // The product is negative only if this step goes against the first one. Zero is allowed,
      // because the glide may finish before the 60 frames are over.
      EXPECT_GE(step * first, 0.f) << "never turns back";
      EXPECT_LE(std::abs(step), std::abs(last_step) + 0.5f) << "slowing down (the last half pixel lands at once)";
      last_step = step;
    }
    EXPECT_NEAR(content->screen_rect().min.y, c.reached, 0.01f);
    // An exact comparison: the glide has to end, not merely come close.
    EXPECT_EQ(view->glide_left(), glm::vec2(0.f));
  }
  // A second glide adds to what is left of the first; the player's drag ends both.
  view->glide_by({0.f, -100.f});
  view->advance_glide(1.f / 60.f);
  view->glide_by({0.f, -100.f});
  // Position plus what is left is the goal: 660 - 100 - 100 = 460, however far the first frame
  // got.
  EXPECT_NEAR(content->screen_rect().min.y + view->glide_left().y, 460.f, 0.01f);
  drag({540, 1000}, {540, 1050});
  EXPECT_EQ(view->glide_left(), glm::vec2(0.f));
  const float held = content->screen_rect().min.y;
  view->advance_glide(1.f);
  EXPECT_EQ(content->screen_rect().min.y, held);
}

// With gliding on, the wheel only sets a goal. The frame itself moves nothing, and advance_glide()
// has to be called for the content to travel.
TEST_F(Scroll, AWheelTurnGlidesInWhereTheViewAsksForIt) {
  view->set_wheel_glides(true);
  input.inject_move(540, 1000);
  input.inject_wheel(-2.f);
  frame();
  EXPECT_NEAR(content->screen_rect().min.y, 660.f, 0.01f) << "no jump";
  EXPECT_NEAR(view->glide_left().y, -2.f * UiRouter::kWheelStep, 0.01f) << "the whole turn is under way";
  for (int i = 0; i < 60; ++i) view->advance_glide(1.f / 60.f);
  EXPECT_NEAR(content->screen_rect().min.y, 660.f - 2.f * UiRouter::kWheelStep, 0.01f);
  EXPECT_TRUE(journal.empty()) << "a turn of the wheel clicks nothing";
}

// Text typed while no field has the focus is dropped, not kept: the early "12" never turns up in
// the field.
TEST_F(Router, AnInputFieldTakesTypingAfterAClickUntilAPressElsewhere) {
  Node& n = scene.create_node("Input", canvas);
  place(n, {0, 0}, {400, 120});
  n.add<Image>();
  InputField& field = n.add<InputField>();
  Node& text = scene.create_node("Text", &n);
  field.text_component = &text.add<Label>();
  field.character_limit = 4;
  int submitted = 0;
  field.on_submit.add([&] { ++submitted; });
  button("Elsewhere", {0, 500}, {200, 200});
  scene.flush_created();

  input.inject_text("12");
  frame();
  EXPECT_EQ(field.text(), "") << "no field has the keyboard yet";
  tap(540, 960);
  EXPECT_TRUE(field.has_focus());
  // The limit counts characters, not bytes. Backspace makes room by removing the 9, the 7 fills
  // the fourth place and the last character is refused, leaving four characters in five bytes.
  input.inject_text("1\xC3\xA9z9\b7\xE2\x82\xAC");  // "1éz9", backspace, "7€" (over the limit)
  frame();
  EXPECT_EQ(field.text(), "1\xC3\xA9z7");
  EXPECT_EQ(field.text_component->text(), field.text());
  input.inject_text("\b\b\b\n");  // the last takes both bytes of the accented letter
  frame();
  EXPECT_EQ(field.text(), "1");
  EXPECT_EQ(submitted, 1);
  EXPECT_FALSE(field.has_focus()) << "Return lets go of the keyboard";

  tap(540, 960);
  tap(540, 1460);
  EXPECT_FALSE(field.has_focus());
  input.inject_text("5");
  frame();
  EXPECT_EQ(field.text(), "1");

  // set_text() replaces the content instead of adding to it, and it needs no focus.
  EXPECT_EQ(router.set_text("Input", "abcdef"), UiCommand::kDone);
  EXPECT_EQ(field.text(), "abcd") << "the driver's text is cut at the limit too";
  EXPECT_EQ(router.set_text("Missing", "1"), UiCommand::kNotFound);
  field.set_interactable(false);
  EXPECT_EQ(router.set_text("Input", "2"), UiCommand::kNotInteractable);
  EXPECT_EQ(field.text(), "abcd");
}

}  // namespace
}  // namespace gt
