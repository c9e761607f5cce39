#include "panels/shopcontroll.h"

#include "panels/panel_table.h"

#include <chrono>

#include "economy/coin_manager.h"
#include "economy/item_shop_controll.h"
#include "panels/popupthemmepanel.h"
#include "economy/ui_effect.h"
#include "panels/black_panel.h"
#include "look/stylecontroller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/node.h"
#include "platform/prefs/preferences.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "services/ad_manager.h"
#include "sound/audio.h"

namespace gt {

void Shopcontroll::Active(bool active) {
  if (ShopBTN) ShopBTN->set_interactable(!active);
  if (active) {
    node().show();
    BlackPanel::Open();
    Tweens::restart_by_id(kTweenId);
    // Items were not redrawn while the shop was hidden (a theme won on the victory panel).
    style->CheckItem();
    refresh_offers();
  } else {
    BlackPanel::Close();
    Tweens::play_backwards_by_id(kTweenId);
  }
  open_panels->set_open("Shopcontroll", active);
}

ScrollView* Shopcontroll::scroll_view() { return node().find_in_children<ScrollView>(); }

void Shopcontroll::ChangeContent(Rect* ct) {
  ScrollView* scroll = scroll_view();
  for (Rect* page : Content) {
    if (page == ct) continue;
    page->node().hide();
    if (Unlock) Unlock->node().show();
    if (Claim300G) Claim300G->node().show();
    if (scroll) scroll->set_enabled(true);
  }
  if (!ct) return;
  ct->node().show();
  if (scroll) {
    scroll->set_content(ct);
    scroll->clamp_content();
  }
}

void Shopcontroll::ChangeBTN(Button* btn) {
  for (Button* tab : ShopButton) {
    const bool chosen = tab == btn;
    if (Image* image = tab->node().get<Image>()) image->set_color(chosen ? glm::vec4(1.f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    Tweens::local_move_y(tab->node(), chosen ? kChosenTabY : kOtherTabY, kTabSeconds);
  }
}

void Shopcontroll::GetThemevs3000G() {
  if (CoinManager::Coin() >= static_cast<float>(kThemePrice) && !_isruning) start_routine(RunGetThemme(kThemePrice, true));
}

void Shopcontroll::GetThemme() { start_routine(RunGetThemme(0, false)); }

void Shopcontroll::Claimp500G() { start_routine(Claim300Gcorotine()); }

namespace {
// The shop may be gone (a scene change) by the time a video ends.
template <class F>
std::function<void(bool)> after_video(const Shopcontroll& shop, F then) {
  return [id = shop.id(), then](bool watched) {
    if (!watched) return;
    if (auto* s = dynamic_cast<Shopcontroll*>(Behaviour::resolve(id))) then(*s);
  };
}
}  // namespace

void Shopcontroll::WatchVideoForTheme() {
  if (ads) ads->ShowRewardVideo(after_video(*this, [](Shopcontroll& s) { s.GetThemme(); }));
}

void Shopcontroll::WatchVideoForGold() {
  if (ads) ads->ShowRewardVideo(after_video(*this, [](Shopcontroll& s) { s.Claimp500G(); }));
}

void Shopcontroll::ChooseTheme(Node& picked) {
  auto* item = picked.get<ItemShopControll>();
  if (!item || !item->equiped()) return;
  for (Node* n : Theme)
    if (auto* i = n->get<ItemShopControll>()) i->_Choosed = i == item;
  style->set_themeuse(item->IDshop);
  style->CheckItem();
}

int Shopcontroll::draw_steps(std::uint32_t seed) {
  std::mt19937 rng(seed);
  return std::uniform_int_distribution<int>(kMinSteps, kMaxSteps)(rng);
}

namespace {
// An item on the screen with the roulette's frame round it and its name under the picture.
ScreenRect item_reach(Node& item) {
  ScreenRect r = Rect::screen_rect_of(item);
  r.min.y -= r.size().y * 0.08f;
  r.max.y += r.size().y * 0.3f;
  return r;
}
}  // namespace

void Shopcontroll::keep_in_view(const ScreenRect& reach) {
  ScrollView* scroll = scroll_view();
  if (!scroll || !scroll->is_active()) return;
  const ScreenRect view = scroll->viewport_rect();
  // Where the reach will stand once the glide under way has ended.
  const float ahead = scroll->glide_left().y;
  const float top = reach.min.y + ahead, bottom = reach.max.y + ahead;
  float dy = 0.f;
  if (bottom > view.max.y) dy = view.max.y - bottom;
  else if (top < view.min.y) dy = view.min.y - top;
  if (dy != 0.f) scroll->glide_by({0.f, dy});
}

namespace {
ScreenRect span(const ScreenRect& a, const ScreenRect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
}  // namespace

void Shopcontroll::follow_walk_start(const std::vector<Node*>& candidates) {
  if (candidates.empty()) return;
  ScrollView* scroll = scroll_view();
  if (!scroll) return;
  ScreenRect all = item_reach(*candidates.front());
  for (Node* n : candidates) all = span(all, item_reach(*n));
  // When every candidate fits in the view at once, one glide shows them all and the walk
  // then needs no scroll at all; otherwise the page starts at the first candidate.
  if (all.size().y <= scroll->viewport_rect().size().y) keep_in_view(all);
  else keep_in_view(item_reach(*candidates.front()));
}

void Shopcontroll::follow_walk_step(Node& at, Node& next) {
  ScrollView* scroll = scroll_view();
  if (!scroll) return;
  // The page glides on while the frame rests, so the frame's next item is in view before the
  // frame gets there; where both do not fit (the walk wraps around) the frame's own item is kept.
  const ScreenRect here = item_reach(at), both = span(here, item_reach(next));
  keep_in_view(both.size().y <= scroll->viewport_rect().size().y ? both : here);
}

bool Shopcontroll::every_theme_owned() const {
  for (Node* n : Theme)
    if (auto* item = n->get<ItemShopControll>(); item && !item->equiped()) return false;
  return true;
}

void Shopcontroll::refresh_offers() {
  const bool left_to_win = !_isruning && !every_theme_owned();
  if (Unlock) Unlock->set_interactable(left_to_win && CoinManager::Coin() >= static_cast<float>(kThemePrice));
  if (free_unlock) free_unlock->set_interactable(left_to_win);
}

bool Shopcontroll::sound_on() const { return audio->_OnSound(); }

Routine Shopcontroll::RunGetThemme(int gold, bool delay) {
  _isruning = true;
  bool run = true;
  std::vector<Node*> themenotequiped;
  for (Node* n : Theme)
    if (auto* item = n->get<ItemShopControll>(); item && !item->equiped()) themenotequiped.push_back(n);
  if (themenotequiped.empty()) {
    // Every theme is owned: nothing to show or charge, and the shop stays usable.
    _isruning = false;
    refresh_offers();
    co_return;
  }
  refresh_offers();
  int value = 0;
  int randomthemmerun = 0;
  const auto clock = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const int randomthemme = fixed_steps ? *fixed_steps : draw_steps(clock);
  if (delay) follow_walk_start(themenotequiped);
  co_await wait_seconds(0.25f);
  if (UnlockImage) UnlockImage->show();
  const int last = static_cast<int>(themenotequiped.size()) - 1;
  while (run) {
    if (delay && sound_on() && audio->Button) audio->Button->play();
    if (UnlockImage) {
      UnlockImage->set_parent(themenotequiped[static_cast<std::size_t>(value)], true);
      UnlockImage->transform().set_local_position(glm::vec3(0.f));
    }
    // The page glides after the frame only when it would leave the view, so the player sees
    // every step of a paid walk and the page turns back only where the walk wraps around.
    if (delay)
      follow_walk_step(*themenotequiped[static_cast<std::size_t>(value)],
                       *themenotequiped[static_cast<std::size_t>(randomthemmerun == randomthemme ? value
                                                                 : value < last       ? value + 1
                                                                                      : 0)]);
    // The pauses grow from 0.1 s to 0.3 s: the frame slows down before it stops.
    if (delay)
      co_await wait_seconds((0.2f / static_cast<float>(randomthemme)) * static_cast<float>(randomthemmerun) + 0.1f);
    if (randomthemmerun == randomthemme) {
      run = false;
      _isruning = false;
    } else {
      ++value;
      ++randomthemmerun;
    }
    if (value > last) value = 0;
  }
  if (CoinManager::Coin() < static_cast<float>(gold)) {  // the frame stays where it stopped
    refresh_offers();
    co_return;
  }

  Node& won = *themenotequiped[static_cast<std::size_t>(value)];
  auto* item = won.get<ItemShopControll>();
  // A free roulette run meanwhile may have granted this very theme: it is not sold twice.
  if (item->equiped()) {
    if (UnlockImage) UnlockImage->hide();
    refresh_offers();
    co_return;
  }
  {
    // The theme and its price are one write: a kill between them can neither give the theme
    // away nor take the gold for nothing.
    Preferences::Together together(Preferences::main());
    Preferences::main().set_text(item->IDshop, ItemShopControll::kOwnedText);
    coins->AddCoin(static_cast<float>(-gold));
    for (Node* n : Theme)
      if (auto* i = n->get<ItemShopControll>()) i->_Choosed = false;
    style->CheckItem();
    item->_Choosed = true;
    style->set_themeuse(item->IDshop);
    style->CheckItem();  // the tick moves to the won theme at once
  }
  popup->OpenPopUp();
  Image* picture = popup->ThemeImage ? popup->ThemeImage->get<Image>() : nullptr;
  Image* own = won.get<Image>();
  if (picture && own) picture->set_sprite(own->sprite());
  popup->set_text(kNewThemeText);
  if (UnlockImage) UnlockImage->hide();
  refresh_offers();
}

Routine Shopcontroll::Claim300Gcorotine() {
  popup->OpenPopUp();
  Image* picture = popup->ThemeImage ? popup->ThemeImage->get<Image>() : nullptr;
  if (picture) picture->set_sprite(GoldSprite);
  popup->set_text("+ " + std::to_string(static_cast<int>(kFreeGold)));
  // Stored now, shown as the coins fly: a quit in between keeps the gold.
  CoinManager::Deposit(kFreeGold);
  refresh_offers();
  co_await wait_seconds(2.f);
  coin_fly->SpawnCoinObj();
  // As the popup fades the coins leave it; the counter counts as the first one lands.
  coin_fly->FlyCoinsToCounter(*coins, popup->ThemeImage);
}

}  // namespace gt
