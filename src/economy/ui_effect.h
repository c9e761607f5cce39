#pragma once
// The coin fly: ten coin images scatter from a point of the screen, then jump one after another
// to the gold counter.

#include <cstdint>
#include <functional>
#include <random>

#include "platform/core/behaviour.h"
#include "platform/routine/routine.h"

namespace gt {

class CoinManager;
class Node;
class ObjectPooler;

class UIEffect : public Behaviour {
 public:
  /// The first UIEffect created; a second one neither registers nor destroys itself.
  static inline UIEffect* instance = nullptr;

  static constexpr int kCoins = 10;
  static constexpr const char* kCoinTag = "diamonimage";
  /// Interface nodes live in reference pixels; the fly's speeds (seconds per unit of distance)
  /// count a quarter of the reference screen height as one unit.
  static constexpr float kPixelsPerUnit = 480.f;
  static constexpr std::uint32_t kSeed = 200;

  /// Corners of the rectangle over which the coins scatter (world x and y).
  Transform* botLeft = nullptr;
  Transform* topRight = nullptr;
  /// Where the coins appear, and their parent while they fly.
  Transform* coinParent = nullptr;
  /// Where they fly to (the counter).
  Transform* target = nullptr;
  ObjectPooler* pool = nullptr;  // the coin images (set by the scene)

  /// Called by the rewards as they credit gold; does nothing (FlyCoins shows the effect).
  void SpawnCoinObj() {}
  /// The coin-fly routine.
  Routine SpawnCoinObjRoutine(Node* from = nullptr, std::function<void()> landed = {});
  /// Starts the coin-fly routine on this component. With `from`, the coins come out of that
  /// node (the card that announced the gold) instead of `coinParent`; `landed` runs once, as
  /// the first coin reaches the counter (at once when no coin could fly).
  void FlyCoins(Node* from = nullptr, std::function<void()> landed = {});
  /// The coins fly from `from`, and the counter counts up to the gold already stored as the
  /// first of them lands.
  void FlyCoinsToCounter(CoinManager& coins, Node* from);

 protected:
  void on_create() override;
  void on_destroy() override;

 private:
  float uniform(float a, float b);
  // Its own generator: reseeding the game's shared one would make every later draw predictable.
  std::mt19937 rng_{kSeed};
};

}  // namespace gt
