/*
 * Runs the rating prompt from opening to answer. CheckRate resets and shows it, rate records and
 * lights a choice in ratevalue, and LateBTN or Submit closes it. Submitting 4 or more stores the
 * mark that makes later CheckRate calls return early; a lower rating just closes the prompt.
 */
#include "panels/rate_panel.h"

#include "panels/panel_table.h"

#include "panels/black_panel.h"
#include "platform/app/open_url.h"
#include "platform/prefs/preferences.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "panels/store_links.h"

namespace gt {

bool RatePanel::rated() const { return Preferences::main().get_int(kRatedKey, 0) == 1; }

void RatePanel::set_rated(bool value) {
  if (value) Preferences::main().set_int(kRatedKey, 1);
}

void RatePanel::color_stars(int32_t lit) {
  // With lit at 3, indices 0 to 2 take ratecolor and the rest hidecolor.
  for (std::size_t i = 0; i < starbtns.size(); ++i)
    if (Image* image = starbtns[i]->node().get<Image>())
      image->set_color(static_cast<int32_t>(i) < lit ? ratecolor : hidecolor);
}

void RatePanel::CheckRate() {
  if (rated()) return;
  // Every prompt starts with no star chosen: an earlier choice would otherwise be sent by
  // Submit while the stars show unlit.
  ratevalue = 0;
  color_stars(0);
  // Shrunk to nothing before the prompt is shown, or the card would stand at full size during the
  // tween's delay.
  if (_RateTable) _RateTable->set_local_scale(glm::vec3(0.f));
  if (_RatePanel) _RatePanel->node().show();
  BlackPanel::Open();
  open_panels->set_open("RatePanel", true);
  if (_RateTable)
    Tweens::scale(_RateTable->node(), 1.f, kScaleSeconds).delay(kScaleDelay).ease(Ease::kInOutElastic);
}

void RatePanel::rate(int32_t value) {
  ratevalue = value;
  color_stars(value);
}

void RatePanel::LateBTN() {
  if (_RatePanel) _RatePanel->node().hide();
  BlackPanel::Close();
  open_panels->set_open("RatePanel", false);
}

void RatePanel::Submit() {
  open_panels->set_open("RatePanel", false);
  if (ratevalue >= kSendOn) {
    set_rated(true);
    open_url(links::kStorePage);
  }
  if (_RatePanel) _RatePanel->node().hide();
  BlackPanel::Close();
}

}  // namespace gt
