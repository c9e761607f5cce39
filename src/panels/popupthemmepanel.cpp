#include "panels/popupthemmepanel.h"

#include "platform/tween/tweens.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"

namespace gt {

void Popupthemmepanel::show_body(bool shown) {
  // The popup's own node is shown exactly while the popup is, so whoever asks whether the
  // panel is open (keys, the driver) sees the popup as a player does.
  node().set_active(shown);
  if (ThemeImage) ThemeImage->set_active(shown);
  if (Halo) Halo->set_active(shown);
}

void Popupthemmepanel::lay_out(const std::vector<PopupPlace>& places) {
  for (const PopupPlace& place : places) {
    if (!place.rect) continue;
    place.rect->set_anchored_position(place.at);
    place.rect->set_size_delta(place.size);
  }
}

void Popupthemmepanel::show_as_banner() { lay_out(banner_layout); }

void Popupthemmepanel::OpenPopUp() {
  lay_out(card_layout);
  show_body(true);
  start_routine(Open());
}

Routine Popupthemmepanel::Open() {
  co_await end_of_frame();
  Tweens::restart_by_id(kTweenId);
  co_await wait_seconds(kShowSeconds);
  Tweens::play_backwards_by_id(kTweenId);
  co_await wait_seconds(kRewindSeconds);
  show_body(false);
}

void Popupthemmepanel::ClosePanel() {
  show_body(false);
  HideLevelsDone();
}

void Popupthemmepanel::HideLevelsDone() {
  if (LevelsDone) LevelsDone->hide();
}

void Popupthemmepanel::on_instance_create() {
  if (!PopupText) PopupText = node().find_in_children<Label>();
}

void Popupthemmepanel::set_text(const std::string& text) {
  if (PopupText) PopupText->set_text(text);
}

void Popupthemmepanel::ShowLevelsDone() {
  OpenPopUp();
  set_text("All levels done!");
  if (LevelsDone) LevelsDone->show();
}

}  // namespace gt
