#pragma once
// The panel that follows every win: a four-second showing sequence (dark overlay, the victory
// card, confetti, the win cues), a one-time gold claim, and the way on to the next level.

#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "levels/datacontroll.h"
#include "platform/core/signal.h"
#include "platform/core/single_instance.h"
#include "platform/routine/routine.h"

namespace gt {

class Audio;
class BlackPanel;
class Button;
class CoinManager;
class Datacontroll;
class GameControll;
class Popupthemmepanel;
class Shopcontroll;
class Stylecontroller;
class UIEffect;
class Image;
class Label;
class ParticleEffect;

class Victorypanel : public SingleInstance<Victorypanel> {
 public:
  static constexpr int kSmallReward = 150;
  static constexpr int kBigReward = 350;
  static constexpr float kRewardDelay = 3.f;
  static constexpr float kWinCueDelay = 1.8f;
  /// Where the reward on offer is kept (see Datacontroll).
  static constexpr const char* kUnclaimedKey = Datacontroll::kUnclaimedKey;

  /// Cleared on creation; nothing reads it.
  bool _Loadding = false;
  /// Disabled each time the panel opens; the scene enables it when the sequence has played.
  Button* NextLevelBTN = nullptr;
  /// The claim button: one claim per win. Once used it says so and dims until the next win.
  Button* ClaimBTN = nullptr;
  Label* ClaimLabel = nullptr;
  /// Shows the level just won.
  Label* LevelLabel = nullptr;
  /// "N moves · best M" (or "N moves" where no shortest is proved).
  Label* MovesLabel = nullptr;
  /// The next-level button's text: on a replay it leads back to the map.
  Label* NextLabel = nullptr;
  /// The card's stars, first to third: as many lit as the win earned.
  std::array<Image*, 3> StarImages{};
  /// The stars the card shows (0 while it is closed).
  int32_t shown_stars() const { return shown_stars_; }
  // Handed in by the scene before the first frame; each must be there.
  GameControll* game = nullptr;        // the level won and the next one
  Datacontroll* progress = nullptr;    // the level number reached
  Audio* audio = nullptr;
  BlackPanel* overlay = nullptr;
  UIEffect* coin_fly = nullptr;
  CoinManager* coins = nullptr;
  Popupthemmepanel* popup = nullptr;   // announces the reward
  Shopcontroll* shop = nullptr;        // the themes a win may give
  Stylecontroller* style = nullptr;

  /// The showing sequence (true) or the closing step (false).
  void Active(bool active);
  void interactableButton(bool value);
  /// Draws 150 or 350 gold by the won level's `percent150G`, announces it in the popup and
  /// credits it 3 s later. The claim button is disabled until the next win.
  void ClaimpThemeOrGold();
  /// Grants a theme not yet owned, each equally likely: stores it as owned, redraws the shop's
  /// items and shows it in the popup with "enjoy your new theme!", leaving the theme in use
  /// as it is. With every theme owned it pays the 350 gold of the big claim instead. Nothing
  /// in the game calls it yet.
  void ClaimpThemme();
  /// The next-level button: on to the next level, or from a replay back to the level reached
  /// (then `replay_done` reopens the map).
  void go_on();
  Signal<> replay_done;
  /// Does nothing: the next-level button leads to GameControll::NextLevel.
  void nextLevel() {}
  /// Waits 3 s, then goes to the next level. Nothing starts it.
  Routine nextLevelCorotine();

  /// The reward of a draw `r` in 0..99 for a level whose `percent150G` is `percent`.
  static int reward_for(int r, int percent) { return r < percent ? kSmallReward : kBigReward; }
  /// The card's line of a win in `moves` on a level whose proved shortest is `best` (0: none).
  static std::string moves_text(int32_t moves, int32_t best);

 protected:
  void on_instance_create() override;

 private:
  Routine ActiveDelay(bool active);
  Routine ClaimGold(int amount);
  void show_claimable(bool claimable);
  /// The win's stars, moves and, on a replay, no claim and the way back to the map.
  void show_result();
  int32_t shown_stars_ = 0;
  ParticleEffect* burst_ = nullptr;  // the first effect under the panel
  glm::vec4 claim_color_{1.f};
};

}  // namespace gt
