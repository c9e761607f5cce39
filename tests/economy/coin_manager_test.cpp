/*
 * Seeds the gold store, starts level 1, calls AddCoin and compares the stored amount with the
 * number on the label. The store takes the new total at once, while the label needs about a second
 * to reach it. Tests that look into the count therefore check before, midway and 1.1 s after the
 * call. Cues gathered during start-up are dropped first where a test counts "Demtien".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/coin_manager.h"
#include "platform/ui/label.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class CoinCount : public GameFixture {
 protected:
  /// Starts with `gold` in the store (none when negative: a fresh install).
  void start_with(float gold) {
    // Must be set before start(1). The earlier hook is copied because `before` is a local of the
    // outer lambda, and it runs first so that the gold written here is the last word.
    customise = [gold](GameSetup& setup) {
      auto before = setup.before_start;
      setup.before_start = [before, gold](const AppOptions& o) {
        if (before) before(o);
        if (gold >= 0.f) Preferences::main().set_float(CoinManager::kCoinKey, gold);
      };
    };
    start(1);
  }
  CoinManager& coins() { return *CoinManager::instance; }
  std::string label() { return coins().CoinText->text(); }
  // The default of -1 tells a missing key from a stored 0.
  float stored() { return Preferences::main().get_float(CoinManager::kCoinKey, -1.f); }
  int label_value() { return std::stoi(label()); }
  int count(const std::vector<std::string>& cues, const std::string& name) {
    return static_cast<int>(std::count(cues.begin(), cues.end(), name));
  }
};

TEST_F(CoinCount, AFreshInstallShowsNothingAndAStoredFractionShowsAsStored) {
  start_with(-1.f);
  EXPECT_EQ(label(), "0");
  EXPECT_EQ(stored(), -1.f) << "nothing is written before gold is added";
}

TEST_F(CoinCount, AStoredFractionShowsAsItIsAndTheNextCountEndsOnAWholeNumber) {
  start_with(149.6f);
  EXPECT_EQ(label(), "149.6");
  // Adding zero still drops the fraction: 149.6 becomes 149, not the 150 that rounding would give.
  coins().AddCoin(0.f);
  EXPECT_EQ(stored(), 149.f) << "the target is stored whole at once";
  wait(1.1f);
  EXPECT_EQ(label(), "149");
}

TEST_F(CoinCount, TheTargetIsStoredAtOnceAndOnlyTheLabelCounts) {
  start_with(100.f);
  audio().take_cues();
  coins().AddCoin(150.f);
  EXPECT_EQ(stored(), 250.f) << "a crash during the count loses nothing";
  EXPECT_EQ(label(), "100");
  wait(0.5f);
  EXPECT_GT(label_value(), 100);
  EXPECT_LT(label_value(), 250);
  EXPECT_EQ(stored(), 250.f);
  wait(0.6f);
  EXPECT_EQ(label(), "250");
  EXPECT_EQ(count(audio().take_cues(), "Demtien"), 1);
}

TEST_F(CoinCount, ASecondAddDuringACountFinishesTheFirstAndAddsUp) {
  start_with(0.f);
  audio().take_cues();
  coins().AddCoin(150.f);
  wait(0.4f);
  const int midway = label_value();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 150);
  // The sum starts from the first target, not from the number shown midway: 150 + 350 = 500.
  coins().AddCoin(350.f);
  EXPECT_EQ(label(), "150") << "the first count jumps to its end";
  EXPECT_EQ(stored(), 500.f);
  wait(0.5f);
  EXPECT_GT(label_value(), 150);
  EXPECT_LT(label_value(), 500);
  wait(0.6f);
  EXPECT_EQ(label(), "500");
  EXPECT_EQ(stored(), 500.f);
  EXPECT_EQ(count(audio().take_cues(), "Demtien"), 2) << "the cue stops and starts again";
}

TEST_F(CoinCount, TwoAddsInOneFrameAddUp) {
  start_with(10.f);
  coins().AddCoin(150.f);
  // No frame passes between the calls, so this one must build on 160 although the label still
  // reads 10: 10 + 150 + 350 = 510.
  coins().AddCoin(350.f);
  EXPECT_EQ(stored(), 510.f);
  wait(1.1f);
  EXPECT_EQ(label(), "510");
}

TEST_F(CoinCount, ANegativeAmountCountsDown) {
  start_with(3500.f);
  coins().AddCoin(-3000.f);
  EXPECT_EQ(stored(), 500.f);
  wait(0.5f);
  EXPECT_LT(label_value(), 3500);
  EXPECT_GT(label_value(), 500);
  wait(0.6f);
  EXPECT_EQ(label(), "500");
}

TEST_F(CoinCount, AddingNothingStillPulsesCountsAndSounds) {
  start_with(40.f);
  audio().take_cues();
  Node& counter = coins().node();
  coins().AddCoin(0.f);
  // Read before a frame runs, so the call itself must have set the larger scale.
  EXPECT_GT(counter.transform().local_scale().x, 1.2f) << "\"diamonadd\" starts from its beginning";
  wait(1.1f);
  EXPECT_FLOAT_EQ(counter.transform().local_scale().x, 1.f);
  EXPECT_EQ(label(), "40");
  EXPECT_EQ(stored(), 40.f);
  EXPECT_EQ(count(audio().take_cues(), "Demtien"), 1);
}

TEST_F(CoinCount, WithTheSoundOffTheCountIsSilent) {
  start_with(0.f);
  // A stored 1 means the sound is off.
  Preferences::main().set_int("Sound", 1);
  audio().take_cues();
  coins().AddCoin(150.f);
  wait(1.1f);
  EXPECT_EQ(count(audio().take_cues(), "Demtien"), 0);
  EXPECT_EQ(label(), "150");
}

}  // namespace
}  // namespace gt::test
