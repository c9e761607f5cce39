#include "panels/victorypanel.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "levels/datacontroll.h"
#include "board/game_controll.h"
#include "levels/level_library.h"
#include "economy/coin_manager.h"
#include "economy/item_shop_controll.h"
#include "panels/popupthemmepanel.h"
#include "panels/shopcontroll.h"
#include "economy/ui_effect.h"
#include "panels/black_panel.h"
#include "look/stylecontroller.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/preferences.h"
#include "platform/render/particle_effect.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "sound/audio.h"

namespace gt {

void Victorypanel::on_instance_create() {
  _Loadding = false;
  burst_ = node().find_in_children<ParticleEffect>();
  if (Image* image = ClaimBTN ? ClaimBTN->node().get<Image>() : nullptr) claim_color_ = image->color();
}

void Victorypanel::show_claimable(bool claimable) {
  if (!ClaimBTN) return;
  ClaimBTN->set_interactable(claimable);
  if (Image* image = ClaimBTN->node().get<Image>())
    image->set_color(claimable ? claim_color_ : glm::vec4(glm::vec3(claim_color_) * 0.55f, claim_color_.a));
  if (ClaimLabel) ClaimLabel->set_text(claimable ? "Claim gold" : "Claimed!");
}

std::string Victorypanel::moves_text(int32_t moves, int32_t best) {
  std::string text = std::to_string(moves) + (moves == 1 ? " move" : " moves");
  if (best > 0) text += " \u00b7 best " + std::to_string(best);
  return text;
}

void Victorypanel::show_result() {
  const GameControll::WinResult& win = game->last_win();
  shown_stars_ = win.stars;
  for (std::size_t i = 0; i < StarImages.size(); ++i)
    if (StarImages[i])
      StarImages[i]->set_color(static_cast<int32_t>(i) < win.stars ? glm::vec4(1.f) : glm::vec4(0.25f, 0.27f, 0.45f, 1.f));
  if (MovesLabel) MovesLabel->set_text(moves_text(win.moves, win.best));
  // A replay pays nothing: there is no reward to claim.
  if (ClaimBTN) ClaimBTN->node().set_active(!win.replay);
  if (NextLabel) NextLabel->set_text(win.replay ? "Back to map" : "Next level");
}

void Victorypanel::Active(bool active) {
  if (!active) shown_stars_ = 0;
  start_routine(ActiveDelay(active));
}

void Victorypanel::interactableButton(bool value) {
  if (NextLevelBTN) NextLevelBTN->set_interactable(value);
}

Routine Victorypanel::ActiveDelay(bool active) {
  ParticleEffect* burst = burst_;
  if (!active) {
    if (burst) burst->stop();
    Tweens::play_backwards_by_id("black");
    Tweens::play_backwards_by_id("victory");
    Tweens::play_backwards_by_id("victorybtn");
    co_return;
  }
  // The panel's own content, shown for this win: the card rests unseen until "victory".
  node().show();
  show_claimable(true);
  show_result();
  if (LevelLabel) {
    const int32_t won = game->last_win().level > 0 ? game->last_win().level : progress->unclaimed_reward();
    LevelLabel->set_text("Level " + std::to_string(won > 0 ? won : progress->Level() - 1));
  }

  if (NextLevelBTN) NextLevelBTN->set_interactable(false);
  if (audio->Win && audio->_OnSound()) audio->Win->play_delayed(kWinCueDelay);
  overlay->node().show();
  co_await wait_seconds(1.f);

  Tweens::restart_by_id(BlackPanel::kTweenId);
  co_await wait_seconds(1.f);

  Tweens::restart_by_id("victory");
  if (burst) burst->play();
  if (audio->Phao && audio->_OnMusic()) audio->Phao->play();
  co_await wait_seconds(1.f);

  coin_fly->SpawnCoinObj();
  co_await wait_seconds(1.f);
}

void Victorypanel::ClaimpThemeOrGold() {
  // One claim per win: a second press would credit the reward again.
  if (ClaimBTN && !ClaimBTN->interactable()) return;
  show_claimable(false);
  std::mt19937 draw(static_cast<std::uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  const int r = std::uniform_int_distribution<int>(0, 99)(draw);
  // The reward is the won level's, which after a restart is no longer the one on the board.
  const LevelAsset* level = game->Level;
  if (const int32_t won = progress->unclaimed_reward(); game->levels && won > 0)
    level = game->levels->find(won, game->Maxball);
  start_routine(ClaimGold(reward_for(r, level ? level->percent150G : 0)));
}

void Victorypanel::ClaimpThemme() {
  std::vector<Node*> not_owned;
  for (Node* n : shop->Theme)
    if (auto* item = n->get<ItemShopControll>(); item && !item->equiped()) not_owned.push_back(n);
  if (not_owned.empty()) {
    start_routine(ClaimGold(kBigReward));
    return;
  }
  std::mt19937 draw(static_cast<std::uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  Node& won = *not_owned[std::uniform_int_distribution<std::size_t>(0, not_owned.size() - 1)(draw)];
  {
    Preferences::Together together(Preferences::main());
    Preferences::main().set_text(won.get<ItemShopControll>()->IDshop, ItemShopControll::kOwnedText);
    progress->clear_reward();
  }
  style->CheckItem();
  popup->OpenPopUp();
  Image* picture = popup->ThemeImage ? popup->ThemeImage->get<Image>() : nullptr;
  if (Image* own = won.get<Image>(); picture && own) picture->set_sprite(own->sprite());
  popup->set_text(Shopcontroll::kNewThemeText);
}

Routine Victorypanel::ClaimGold(int amount) {
  popup->OpenPopUp();
  popup->set_text("+ " + std::to_string(amount));
  // Over the claim button: the ribbon, the stars and the texts above stay in sight.
  popup->show_as_banner();
  // Stored at the claim, shown as the coins fly 3 s later: a quit in between keeps the gold,
  // and the reward leaves the offer in the same transaction, so it is credited exactly once.
  {
    Preferences::Together together(Preferences::main());
    CoinManager::Deposit(static_cast<float>(amount));
    progress->clear_reward();
  }
  // The coins leave the banner as it fades, and the counter counts as the first one lands.
  co_await wait_seconds(Popupthemmepanel::kShowSeconds);
  coin_fly->FlyCoinsToCounter(*coins, popup->ThemeImage);
  co_await wait_seconds(kRewardDelay - Popupthemmepanel::kShowSeconds);
  coin_fly->SpawnCoinObj();
}

void Victorypanel::go_on() {
  if (game->replaying()) {
    game->EndReplay();
    replay_done();
    return;
  }
  game->NextLevel();
}

Routine Victorypanel::nextLevelCorotine() {
  co_await wait_seconds(3.f);
  game->NextLevel();
}

}  // namespace gt
