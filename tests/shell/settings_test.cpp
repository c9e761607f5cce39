/*
 * Drives the settings card through the UI router and checks that a switch's look, its stored value
 * and its effect on music, vibration or ball symbols agree, and that the card pauses play. A value
 * travels two ways: a toggle press writes the store and slides the knob, while a scene start reads
 * the store and sets the look from it. Sound, Music and Vibrate store 0 for on, but Symbols stores
 * 1 for on, so it has a test of its own. Knobs, card and shop move on timers, so a check of their
 * final state has to wait first.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/app/open_url.h"
#include "platform/audio/audio_source.h"
#include "platform/input/vibrator.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_router.h"
#include "board/ball_symbols.h"
#include "sound/audio.h"
#include "panels/pause_panel.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Settings : public GameFixture {
 protected:
  PausePanel& panel() { return *PausePanel::instance; }
  struct Switch {
    const char* toggle;
    // A member pointer rather than a Node*, so the table can be constant and each lookup goes to
    // the current panel's node.
    Node* PausePanel::*background;
    const char* key;
  };
  static constexpr Switch kSwitches[] = {{"Soundtoggle", &PausePanel::Bgsound, "Sound"},
                                         {"Musictoggle", &PausePanel::Bgmusic, "Music"},
                                         {"Vibratetoggle", &PausePanel::Bgvirate, "Vibrate"}};
  // Looks for the Toggle under the named node of the active scene; a missing node gives null.
  Toggle* toggle_of(const Switch& s) {
    Node* n = app->scenes().active()->find(s.toggle);
    return n ? n->find_in_children<Toggle>() : nullptr;
  }
  // The look of a switch: its background colour and where its knob stands.
  void expect_shows(const Switch& s, bool on) {
    SCOPED_TRACE(s.toggle);
    Node* bg = panel().*(s.background);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->get<Image>()->color(), on ? panel().OnColor : panel().OffColor);
    // The knob is the background's first child: x = 37 is the on end, -37 the off end.
    EXPECT_NEAR(bg->child(0).transform().local_position().x, on ? 37.f : -37.f, 1e-3f);
    EXPECT_EQ(toggle_of(s)->is_on(), on);
  }
  void open() {
    ASSERT_EQ(UiRouter::main().click("OpenPause"), UiCommand::kDone);
    // Lets the card's entrance finish before the test goes on.
    wait(0.5f);
  }
  bool card_shown() { return panel().Panel->active_in_hierarchy(); }
};

TEST_F(Settings, AFreshInstallShowsEverySwitchOnAndStartsTheMusic) {
  start(3);
  wait(0.3f);
  for (const Switch& s : kSwitches) expect_shows(s, true);
  EXPECT_TRUE(Audio::instance->Musicgame->is_playing());
  EXPECT_TRUE(panel()._Vibrate());
}

TEST_F(Settings, AStoredOffShowsGreyWithTheKnobLeftAndKeepsTheMusicSilent) {
  stored = [](Preferences& p) {
    p.set_int("Music", 1);
    p.set_int("Vibrate", 2);  // any value but 0 is off
  };
  start(3);
  wait(0.3f);
  expect_shows(kSwitches[0], true);
  expect_shows(kSwitches[1], false);
  expect_shows(kSwitches[2], false);
  EXPECT_FALSE(Audio::instance->Musicgame->is_playing());
  EXPECT_FALSE(panel()._Vibrate());
}

TEST_F(Settings, EachToggleStoresItsSwitchAndSlidesItsKnob) {
  start(3);
  open();
  for (const Switch& s : kSwitches) {
    SCOPED_TRACE(s.toggle);
    ASSERT_EQ(UiRouter::main().set_toggle(s.toggle, false), UiCommand::kDone);
    wait(0.1f);
    // Sampled 0.1 s into the slide; the further 0.2 s makes 0.3 s, past its end at 0.25 s.
    const float midway = (panel().*(s.background))->child(0).transform().local_position().x;
    EXPECT_LT(midway, 37.f);
    EXPECT_GT(midway, -37.f) << "the knob slides over 0.25 s";
    wait(0.2f);
    expect_shows(s, false);
    // The default of -1 cannot be mistaken for a stored 0 or 1, so a missing write fails the
    // check.
    EXPECT_EQ(Preferences::main().get_int(s.key, -1), 1);
    ASSERT_EQ(UiRouter::main().set_toggle(s.toggle, true), UiCommand::kDone);
    wait(0.3f);
    expect_shows(s, true);
    EXPECT_EQ(Preferences::main().get_int(s.key, -1), 0);
  }
}

TEST_F(Settings, TheSymbolsSwitchIsOffUntilSetAndStoresOneForOn) {
  // Kept out of kSwitches because the loop over that table expects 1 after switching off, while
  // this key then holds 0.
  const Switch symbols{"Symboltoggle", &PausePanel::Bgsymbols, "Symbols"};
  start(3);
  wait(0.3f);
  expect_shows(symbols, false);
  EXPECT_FALSE(BallSymbols::instance->enabled());
  open();
  ASSERT_EQ(UiRouter::main().set_toggle(symbols.toggle, true), UiCommand::kDone);
  wait(0.3f);
  expect_shows(symbols, true);
  EXPECT_TRUE(BallSymbols::instance->enabled());
  EXPECT_EQ(Preferences::main().get_int(symbols.key, -1), 1);
  // The reload checks that the choice outlives the scene in which it was made.
  app->scenes().load("GamePlay");
  frames(1);
  wait(0.3f);
  expect_shows(symbols, true);
  EXPECT_TRUE(BallSymbols::instance->enabled());
  open();
  ASSERT_EQ(UiRouter::main().set_toggle(symbols.toggle, false), UiCommand::kDone);
  wait(0.3f);
  expect_shows(symbols, false);
  EXPECT_EQ(Preferences::main().get_int(symbols.key, -1), 0);
}

TEST_F(Settings, MusicOffStopsItAndOnStartsItAgain) {
  start(3);
  open();
  UiRouter::main().set_toggle("Musictoggle", false);
  // There is no wait here: the music has to stop within the toggle's own call.
  EXPECT_FALSE(Audio::instance->Musicgame->is_playing());
  UiRouter::main().set_toggle("Musictoggle", true);
  EXPECT_TRUE(Audio::instance->Musicgame->is_playing());
}

TEST_F(Settings, VibrationOffIsShownAtTheNextSceneStart) {
  start(3);
  open();
  UiRouter::main().set_toggle("Vibratetoggle", false);
  app->scenes().load("GamePlay");
  frames(1);
  wait(0.3f);
  expect_shows(kSwitches[2], false);
}

TEST_F(Settings, OpenPausesPlayCloseResumesAndAnOpenRestartsTheEntrance) {
  start(3);
  ASSERT_TRUE(game()._playing);
  // The second round opens a card that has already grown and shrunk away, which shows that the
  // entrance begins again from small.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    UiRouter::main().click("OpenPause");
    EXPECT_FALSE(game()._playing);
    EXPECT_TRUE(card_shown());
    frames(1);
    EXPECT_LT(panel().Pausetable->transform().local_scale().x, 0.5f) << "the card grows in from small";
    wait(0.5f);
    EXPECT_NEAR(panel().Pausetable->transform().local_scale().x, 1.f, 1e-4f);
    tap_tube(1);
    EXPECT_EQ(game().Ballchoise, nullptr) << "no tap reaches the board while the panel is open";
    ASSERT_EQ(UiRouter::main().click("PauseClose"), UiCommand::kDone);
    // Play resumes with the click itself, while the card is still to shrink and hide.
    EXPECT_TRUE(game()._playing);
    wait(0.5f);
    EXPECT_FALSE(card_shown()) << "the card hides once it has shrunk away";
  }
}

TEST_F(Settings, GotoShopLeavesPlayOnForHalfASecondThenOpensTheShop) {
  start(3);
  open();
  ASSERT_EQ(UiRouter::main().click("GotoShop"), UiCommand::kDone);
  EXPECT_TRUE(game()._playing);
  // The checks at 0.45 s and 0.55 s stand on either side of the half second, so a shop that opens
  // too early or too late fails.
  wait(0.45f);
  EXPECT_TRUE(game()._playing);
  EXPECT_FALSE(card_shown());
  wait(0.1f);
  EXPECT_FALSE(game()._playing) << "the shop has opened and paused play again";
  EXPECT_TRUE(app->scenes().active()->find("Shopcontroll")->active_in_hierarchy());
}

TEST_F(Settings, TheLinksOpenTheirAddressesInTheBrowser) {
  start(3);
  open();
  // Drops addresses opened earlier, so the list read below holds just the three presses, in the
  // order they were made.
  take_opened_urls();
  for (const char* button : {"OpenHome", "OpenFacebook", "OpenInstagram"})
    ASSERT_EQ(UiRouter::main().click(button), UiCommand::kDone) << button;
  std::vector<std::string> opened = take_opened_urls();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_NE(opened[0].find("store"), std::string::npos);
  EXPECT_NE(opened[1].find("facebook.com"), std::string::npos);
  EXPECT_NE(opened[2].find("instagram.com"), std::string::npos);
  for (const std::string& url : opened) EXPECT_TRUE(is_openable_url(url)) << url;
}

TEST_F(Settings, ARefusedDropVibratesOnlyWithTheSwitchOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    // Both passes use the same scratch folder, so each one writes the key itself instead of
    // counting on a missing value.
    stored = [on](Preferences& p) { p.set_int("Vibrate", on ? 0 : 1); };
    start(9);  // [1,1,1,2] [2,2,2,1] [] []
    // Clears any count left from the start, so that only the two taps are measured.
    Vibrator::main().take_count();
    tap_tube(1);  // lifts a 2
    tap_tube(2);  // its top is a 1: refused
    EXPECT_EQ(Vibrator::main().take_count(), on ? 1 : 0);
    app.reset();
  }
}

}  // namespace
}  // namespace gt::test
