#include "economy/coin_manager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/tween/tweens.h"
#include "platform/ui/label.h"
#include "sound/audio.h"

namespace gt {
namespace {

// Whole balances beyond the 32-bit range are clamped rather than wrapped; rewards stay far below.
std::int32_t whole(float value) {
  if (!(value == value)) return 0;  // NaN from a damaged store reads as nothing
  constexpr float kMax = 2147483520.f;  // the largest float below 2^31
  return static_cast<std::int32_t>(std::trunc(std::fmax(-kMax, std::fmin(kMax, value))));
}

void set_label(Label* label, const char* begin, const char* end) {
  // Short digit strings stay in the string's own buffer: no heap during the count.
  if (label) label->set_text(std::string(begin, end));
}

}  // namespace

float CoinManager::Coin() {
  const float stored = Preferences::main().get_float(kCoinKey, 0.f);
  return std::isfinite(stored) ? stored : 0.f;  // a damaged store's NaN or infinity is no gold
}

void CoinManager::set_Coin(float value) { Preferences::main().set_float(kCoinKey, value); }

void CoinManager::on_instance_create() {
  if (!CoinText) CoinText = node().find_in_children<Label>();
  // As a bad level is read as 1: said once, and stored as what it is read as.
  Preferences& store = Preferences::main();
  if (const float stored = store.get_float(kCoinKey, 0.f); !std::isfinite(stored)) {
    log_warning("Stored gold \"{}\" holds {}, not an amount; reading it as 0", kCoinKey, store.describe(kCoinKey));
    set_Coin(0.f);
  }
}

void CoinManager::on_start() {
  // The float's own shortest text: a fraction left by an older build shows as it is stored.
  shown_ = Coin();
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, shown_);
  if (ec == std::errc()) set_label(CoinText, buf, end);
}

void CoinManager::show_whole(float value) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, whole(value));
  if (ec == std::errc()) set_label(CoinText, buf, end);
}

void CoinManager::Deposit(float Value) { set_Coin(static_cast<float>(whole(Coin() + Value))); }

void CoinManager::AddCoin(float Value) {
  Tweens::restart_by_id(kPulseTweenId);
  if (RunCoinTween.is_valid()) RunCoinTween.complete();
  RunCoinTween = {};

  const float target = static_cast<float>(whole(Coin() + Value));
  set_Coin(target);

  const float from = shown_;
  RunCoinTween =
      Tweens::value(from, target, kCountSeconds,
                    [this](float v) {
                      shown_ = v;
                      show_whole(v);
                    })
          .ease(Ease::kLinear)
          .target(*this)
          .on_start([this] {
            if (audio->Demtien && audio->_OnSound())
              audio->Demtien->play();
          })
          .on_complete([this, target] {
            if (audio->Demtien) audio->Demtien->stop();
            shown_ = target;
            show_whole(target);
          });
}

}  // namespace gt
