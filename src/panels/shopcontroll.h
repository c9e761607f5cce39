#pragma once
// The theme shop: a panel of tabbed pages over the game screen. Themes are not sold one by one:
// 3000 gold runs a roulette that walks a frame over the themes not yet owned, slowing down,
// and the theme it stops on becomes owned and is put in use. Videos pay for a free roulette
// and for 350 gold. While the shop is open the board takes no taps.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/single_instance.h"
#include "platform/routine/routine.h"
#include "platform/ui/screen_rect.h"

namespace gt {

class AdManager;

class Audio;
class CoinManager;
class Popupthemmepanel;
class Stylecontroller;
class UIEffect;
class OpenPanels;

class Button;
class Rect;
class ScrollView;

class Shopcontroll : public SingleInstance<Shopcontroll> {
 public:
  /// The open panels of the screen, told when this one opens and closes (set by the scene).
  OpenPanels* open_panels = nullptr;
  // Handed in by the scene before the first frame; each must be there.
  Stylecontroller* style = nullptr;   // the theme in use
  Audio* audio = nullptr;
  CoinManager* coins = nullptr;
  Popupthemmepanel* popup = nullptr;  // announces the roulette's theme and the gold
  UIEffect* coin_fly = nullptr;
  AdManager* ads = nullptr;           // the videos of the free roulette and the gold
  static constexpr int kThemePrice = 3000;
  static constexpr float kFreeGold = 350.f;
  static constexpr int kMinSteps = 15;
  static constexpr int kMaxSteps = 24;
  static constexpr const char* kTweenId = "shop";
  static constexpr const char* kOverlayTweenId = "black";
  static constexpr const char* kNewThemeText = "enjoy your new theme!";
  /// Local heights of the chosen tab and of the others, and how fast a tab moves between them.
  static constexpr float kChosenTabY = 504.f;
  static constexpr float kOtherTabY = 544.f;
  static constexpr float kTabSeconds = 0.25f;

  std::vector<Button*> ShopButton;
  std::vector<Rect*> Content;
  Button* Unlock = nullptr;
  Button* Claim300G = nullptr;
  /// The free roulette's button (a video first).
  Button* free_unlock = nullptr;
  /// The theme items in shop order; each carries an ItemShopControll, a button and an image.
  std::vector<Node*> Theme;
  /// The frame the roulette moves from item to item.
  Node* UnlockImage = nullptr;
  /// The game screen's button that opens the shop.
  Button* ShopBTN = nullptr;
  /// A roulette is running.
  bool _isruning = false;
  /// Sprite id of the gold picture the popup shows for the free gold.
  std::string GoldSprite;

  /// Opens (true) or closes (false) the shop.
  void Active(bool active);
  /// Shows the page `ct` and makes it what the scroll view moves.
  void ChangeContent(Rect* ct);
  /// Marks `btn` as the chosen tab.
  void ChangeBTN(Button* btn);
  /// The paid roulette: 3000 gold, when no roulette is running.
  void GetThemevs3000G();
  /// The free roulette (no pauses, no sound, no charge).
  void GetThemme();
  /// 350 gold, announced by the popup.
  void Claimp500G();

  /// What the shop's video buttons do: a rewarded video first, and the free roulette or the
  /// free gold only when the video was watched to the end.
  void WatchVideoForTheme();
  void WatchVideoForGold();
  /// Puts an owned theme in use from a press on its item, and redraws every item.
  void ChooseTheme(Node& item);
  /// Greys the roulette buttons that a press could do nothing with: the paid one below its
  /// price, and both while a roulette runs or when every theme is owned. Called when the
  /// shop opens and whenever the shop changes the gold or the themes owned.
  void refresh_offers();

  /// The walk's length, uniform in kMinSteps..kMaxSteps, from a generator seeded by `seed`.
  static int draw_steps(std::uint32_t seed);
  /// Tests and the driver may fix the walk's length of the roulettes to come.
  std::optional<int> fixed_steps;

 private:
  Routine RunGetThemme(int gold, bool delay);
  Routine Claim300Gcorotine();
  ScrollView* scroll_view();
  /// Glides the page shown (the least way) so that `reach`, a piece of the page on the screen,
  /// will lie inside the viewport; nothing when it already will.
  void keep_in_view(const ScreenRect& reach);
  /// Before a walk: shows every candidate at once where they fit, else the first one.
  void follow_walk_start(const std::vector<Node*>& candidates);
  /// As the frame reaches `at`: keeps it in view, and its `next` item too where both fit.
  void follow_walk_step(Node& at, Node& next);
  bool sound_on() const;
  bool every_theme_owned() const;
};

}  // namespace gt
