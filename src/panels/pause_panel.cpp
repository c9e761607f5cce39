/*
 * Keeps four switches in step with their stored values and opens and closes the settings card. The
 * toggles are found on creation, on_start sets them from audio, Preferences and symbols, and each
 * OnOff handler writes the toggle's new value back before show_state recolours the background and
 * slides the knob. OpenPause reports to open_panels and BlackPanel along with playing the card's
 * tween.
 */
#include "panels/pause_panel.h"

#include "panels/panel_table.h"

#include "panels/shopcontroll.h"
#include "board/ball_symbols.h"
#include "panels/black_panel.h"
#include "platform/app/open_url.h"
#include "platform/prefs/preferences.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "sound/audio.h"
#include "panels/store_links.h"

namespace gt {
namespace {
Toggle* toggle_in(Node* n) { return n ? n->find_in_children<Toggle>() : nullptr; }
}  // namespace

void PausePanel::on_instance_create() {
  Soundtoggle = toggle_in(Soundtoggleojb);
  Musictoggle = toggle_in(Musictoggleojb);
  Vibratetoggle = toggle_in(Vibratetoggleojb);
  Symboltoggle = toggle_in(Symboltoggleojb);
}

void PausePanel::on_start() {
  const bool sound = audio->_OnSound();
  // Set without notifying, so showing a stored value does not fire the toggle's listeners as a
  // player's flip would.
  if (Soundtoggle) Soundtoggle->set_is_on_without_notify(sound);
  show_state(Bgsound, sound);
  const bool music = audio->_OnMusic();
  if (Musictoggle) Musictoggle->set_is_on_without_notify(music);
  show_state(Bgmusic, music);
  const bool vibrate = Preferences::main().get_int(Vibrate, 0) == 0;
  if (Vibratetoggle) Vibratetoggle->set_is_on_without_notify(vibrate);
  show_state(Bgvirate, vibrate);
  const bool symbols_on = symbols->enabled();
  if (Symboltoggle) Symboltoggle->set_is_on_without_notify(symbols_on);
  show_state(Bgsymbols, symbols_on);
}

bool PausePanel::_Vibrate() const { return Preferences::main().get_int(Vibrate, 0) == 0; }

// The stored number is the inverse of the flag, which is why the reads compare with 0 and default
// to it.
void PausePanel::set_Vibrate(bool on) { Preferences::main().set_int(Vibrate, on ? 0 : 1); }

void PausePanel::show_state(Node* background, bool on) {
  if (!background) return;
  if (Image* image = background->get<Image>()) image->set_color(on ? OnColor : OffColor);
  // A background without a knob still changes colour, but there is no child to slide.
  if (background->child_count() == 0) return;
  Node& knob = background->child(0);
  TweenManager::main().kill_tweens_of(knob);  // a quick second flip slides from where it is
  // The target is a fixed position, 37 or -37, not an offset, so an interrupted slide still ends
  // in the right place.
  Tweens::local_move_x(knob, on ? kKnobX : -kKnobX, kSlideSeconds);
}

void PausePanel::OpenPause(bool active) {
  open_panels->set_open("PausePanel", active);
  if (active) {
    if (Panel) Panel->show();
    Tweens::restart_by_id(kSettingTween);
    BlackPanel::Open();
  } else {
    // The panel hides itself once "setting" is back at its start.
    Tweens::play_backwards_by_id(kSettingTween);
    BlackPanel::Close();
  }
}

void PausePanel::OnOffmusic(Toggle& toggle) {
  audio->set_OnMusic(toggle.is_on());
  show_state(Bgmusic, toggle.is_on());
}

void PausePanel::OnOffsound(Toggle& toggle) {
  audio->set_OnSound(toggle.is_on());
  show_state(Bgsound, toggle.is_on());
}

void PausePanel::OnOffVibrate(Toggle& toggle) {
  Preferences::main().set_int(Vibrate, toggle.is_on() ? 0 : 1);
  show_state(Bgvirate, toggle.is_on());
}

void PausePanel::OnOffSymbols(Toggle& toggle) {
  symbols->set_enabled(toggle.is_on());
  show_state(Bgsymbols, toggle.is_on());
}

void PausePanel::GotoShop() { start_routine(goto_shop()); }

Routine PausePanel::goto_shop() {
  // Closing first means this panel's BlackPanel::Close comes before the BlackPanel::Open that the
  // shop's Active(true) makes.
  OpenPause(false);
  co_await wait_seconds(kShopDelay);
  shop->Active(true);
}

void PausePanel::OpenHome() { open_url(links::kStorePage); }
void PausePanel::OpenFacebook() { open_url(links::kFacebookPage); }
void PausePanel::OpenInstagram() { open_url(links::kInstagramPage); }

}  // namespace gt
