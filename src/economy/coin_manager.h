#pragma once
// The gold wallet: the balance lives in the preference store only, and every change goes
// through AddCoin, which counts the counter label from the old to the new value over 1 s.

#include <cstdint>

#include "platform/core/single_instance.h"
#include "platform/tween/tween_handle.h"

namespace gt {

class Audio;
class Label;

class CoinManager : public SingleInstance<CoinManager> {
 public:
  static constexpr const char* kCoinKey = "jdkr";
  static constexpr float kCountSeconds = 1.f;
  /// The authored counter pulse, restarted by every AddCoin.
  static constexpr const char* kPulseTweenId = "diamonadd";

  /// The counter label; found on creation as the first label under this node when unset.
  Label* CoinText = nullptr;
  Audio* audio = nullptr;  // the counting cue (set by the scene)
  /// The count-up started last (stale once it completed).
  TweenHandle RunCoinTween;

  /// The balance, read from the store (0 when absent).
  static float Coin();
  /// Writes the balance to the store at once.
  static void set_Coin(float value);

  /// Changes the balance by `Value` (negative to spend). The new balance is stored at once as
  /// a whole number, so a crash during the count-up loses nothing; only the label counts. A
  /// count-up still running is finished first, so calls in quick succession add up.
  void AddCoin(float Value);

  /// Stores `Value` more in the balance at once and leaves the counter as it is: a reward that
  /// is shown a little later (its coins still flying) is safe from a quit meanwhile. The
  /// counter catches up at the next AddCoin (AddCoin(0) to show it alone).
  static void Deposit(float Value);

  /// The number the label shows (the label's own value during a count-up).
  float shown() const { return shown_; }

 protected:
  void on_instance_create() override;
  void on_start() override;

 private:
  void show_whole(float value);
  float shown_ = 0.f;
};

}  // namespace gt
