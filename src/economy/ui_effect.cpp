/*
 * Runs the coin fly as a routine spread over many frames: pooled coins spawn at one origin, spread
 * over a rectangle and then jump to the target in turn. The scatter draws come from the
 * component's own generator, and the optional callback runs at the end of the routine.
 * FlyCoinsToCounter uses that callback to let the label catch up with gold that was stored
 * beforehand.
 */
#include "economy/ui_effect.h"

#include <algorithm>
#include <array>

#include <glm/gtc/quaternion.hpp>

#include "board/object_pooler.h"
#include "economy/coin_manager.h"
#include "look/jump_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect.h"

namespace gt {
namespace {

const glm::quat kNoRotation{1.f, 0.f, 0.f, 0.f};

// Interface nodes carry their layout's position once their frame has been brought up to date.
glm::vec3 placed(Transform& t) {
  Rect::frame_of(t.node());
  return t.position();
}

}  // namespace

void UIEffect::on_create() {
  if (!instance) instance = this;
}

void UIEffect::on_destroy() {
  if (instance == this) instance = nullptr;
}

float UIEffect::uniform(float a, float b) {
  // uniform_real_distribution needs its lower bound first; the swap lets the two corners be set
  // either way round.
  if (b < a) std::swap(a, b);
  return std::uniform_real_distribution<float>(a, b)(rng_);
}

void UIEffect::FlyCoins(Node* from, std::function<void()> landed) {
  start_routine(SpawnCoinObjRoutine(from, std::move(landed)));
}

void UIEffect::FlyCoinsToCounter(CoinManager& coins, Node* from) {
  // The counter may be gone with its scene before a coin lands.
  FlyCoins(from, [id = coins.id()] {
    // Adding zero leaves a whole stored balance unchanged and only starts the label's count
    // towards it.
    if (auto* counter = dynamic_cast<CoinManager*>(Behaviour::resolve(id))) counter->AddCoin(0.f);
  });
}

Routine UIEffect::SpawnCoinObjRoutine(Node* from, std::function<void()> landed) {
  // With an anchor unset nothing can fly, but the callback still runs so that the counter is not
  // left behind.
  if (!botLeft || !topRight || !coinParent || !target) {
    if (landed) landed();
    co_return;
  }
  // Reseeding at every run repeats the same scatter for the same corners.
  rng_.seed(kSeed);
  const glm::vec3 low = placed(*botLeft), high = placed(*topRight);
  const glm::vec3 origin = placed(from ? from->transform() : *coinParent);

  std::array<Node*, kCoins> coins{};
  bool jumped = false;
  for (Node*& coin : coins) {
    const float x = uniform(low.x, high.x);
    const float y = uniform(low.y, high.y);
    const float s = uniform(0.75f, 1.25f);
    coin = pool->SpawnFromPool(kCoinTag, origin, kNoRotation);
    // The three draws above come before this check, so a coin the pool cannot supply does not
    // shift the places of the later ones.
    if (!coin) continue;
    coin->set_parent(&coinParent->node(), true);
    coin->transform().set_local_scale(glm::vec3(0.f));
    const glm::vec3 to{x, y, origin.z};
    // Time grows with distance: 240 pixels take 0.5 * 240 / 480 = 0.25 s.
    Tweens::move(*coin, to, 0.5f * glm::distance(origin, to) / kPixelsPerUnit).ease(Ease::kLinear);
    Tweens::scale(*coin, glm::vec3(s), 0.1f).ease(Ease::kLinear);
  }
  co_await wait_seconds(0.5f);

  for (Node* coin : coins) {
    if (!coin) continue;
    if (auto* jump = coin->get<JumpObject>()) {
      const glm::vec3 at = coin->transform().position();
      const glm::vec3 to = placed(*target);
      jump->Jump(to, at.x - origin.x, 0.5f * glm::distance(at, to) / kPixelsPerUnit);
      jumped = true;
    }
    co_await wait_seconds(0.02f);
  }
  if (!landed) co_return;
  // A coin has landed once its jump has ended and hidden it.
  auto one_landed = [&coins] {
    return std::any_of(coins.begin(), coins.end(), [](Node* c) { return c && !c->active_self(); });
  };
  while (jumped && !one_landed()) co_await next_frame();
  // When no coin jumped, the loop above is skipped, since no landing would come to end it.
  landed();
}

}  // namespace gt
