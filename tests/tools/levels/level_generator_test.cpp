#include "level_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "deal_index.h"
#include "level_checker.h"
#include "level_files.h"
#include "tap_board.h"

namespace gt {
namespace {

using testing_support::board_of;

Deal deal_of(const LevelAsset& level) {
  Deal deal;
  for (const auto& c : level.column) {
    std::vector<int32_t> t;
    for (const auto& b : c.balls) t.push_back(b.ID);
    deal.push_back(t);
  }
  return deal;
}

int colours_of(const LevelAsset& level) {
  int k = 0;
  for (const auto& c : level.column) {
    for (const auto& b : c.balls) k = std::max<int>(k, b.ID);
  }
  return k;
}

std::vector<std::string> texts(const std::vector<GeneratedLevel>& levels) {
  std::vector<std::string> out;
  for (const auto& g : levels) out.push_back(level_asset_to_json_text(g.asset));
  return out;
}

// A short set with a short curve, so that each size keeps a dozen levels as in the full set.
constexpr int kCount = 60;
constexpr int kLastColours = 6;

class SmallSet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    GenerateOptions options;
    options.count = kCount;
    options.last_colours = kLastColours;
    options.seed = 11;
    levels_ = new std::vector<GeneratedLevel>(generate_levels(options));
  }
  static void TearDownTestSuite() { delete levels_; }
  static const std::vector<GeneratedLevel>& levels() { return *levels_; }
  static inline std::vector<GeneratedLevel>* levels_ = nullptr;
};

TEST_F(SmallSet, IsTheSameForASeedWhateverTheThreads) {
  GenerateOptions options;
  options.count = kCount;
  options.last_colours = kLastColours;
  options.seed = 11;
  options.threads = 1;
  EXPECT_EQ(texts(generate_levels(options)), texts(levels()));
  options.seed = 12;
  EXPECT_NE(texts(generate_levels(options)), texts(levels()));
}

TEST_F(SmallSet, EveryLevelPassesTheCheck) {
  for (size_t i = 0; i < levels().size(); ++i) {
    const auto faults = check_level(levels()[i].asset, "Level" + std::to_string(i + 1) + ".json");
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
  }
}

TEST_F(SmallSet, TutorialLevelsAreSmallAndLevelOneStartsOnTubeOneToTwo) {
  const LevelAsset& one = levels()[0].asset;
  const LevelAsset& two = levels()[1].asset;
  EXPECT_LE(colours_of(one), 3);
  EXPECT_LE(colours_of(two), 3);
  EXPECT_LE(one.column.size(), 4u);
  EXPECT_LE(two.column.size(), 4u);
  Board board = board_of(tube_states(one));
  EXPECT_EQ(board.tap(1).kind, Board::TapKind::lift);
  EXPECT_EQ(board.tap(2).kind, Board::TapKind::drop);
}

TEST_F(SmallSet, StartsAtThreeColoursInFiveTubesAndGrowsWithTwoEmptyTubes) {
  EXPECT_EQ(colours_of(levels()[2].asset), 3);
  EXPECT_EQ(levels()[2].asset.column.size(), 5u);
  for (size_t i = 2; i < levels().size(); ++i) {
    const LevelAsset& l = levels()[i].asset;
    EXPECT_EQ(static_cast<int>(l.column.size()), colours_of(l) + 2) << "two empty tubes";
    EXPECT_GE(colours_of(l), levels()[i].breather ? 2 : 3);
    if (!levels()[i].breather && !levels()[i - 1].breather) {
      EXPECT_GE(colours_of(l), colours_of(levels()[i - 1].asset)) << "only breathers shrink";
    }
    EXPECT_LE(colours_of(l), colours_for_level(static_cast<int>(i + 1), kCount, kLastColours));
  }
  EXPECT_EQ(colours_of(levels().back().asset), kLastColours);
}

TEST(ShippedSet, EndsAtTwelveColoursInFourteenTubes) {
  const std::filesystem::path dir = std::filesystem::path(GT_ASSETS_DIR) / "Level";
  int last = 0;
  while (std::filesystem::exists(dir / ("Level" + std::to_string(last + 1) + ".json"))) ++last;
  ASSERT_GE(last, 2000);
  const auto level = read_level_file(dir / ("Level" + std::to_string(last) + ".json"), nullptr);
  ASSERT_TRUE(level);
  EXPECT_EQ(colours_of(*level), 12);
  EXPECT_EQ(level->column.size(), 14u);
}

TEST_F(SmallSet, NeverClimbsMuchAboveTheTenBeforeAndBreathesEveryFive) {
  GenerateOptions defaults;
  // From level 4: level 3 is the step from the tutorial boards to the curve.
  for (size_t i = 3; i < levels().size(); ++i) {
    double recent = 0.0;
    for (size_t k = i >= 10 ? i - 10 : 0; k < i; ++k) {
      recent = std::max(recent, levels()[k].difficulty.score);
    }
    const GeneratedLevel& g = levels()[i];
    EXPECT_FALSE(g.over_limit) << "level " << i + 1;
    EXPECT_LE(g.difficulty.score, recent * defaults.climb_factor + defaults.climb_slack)
        << "level " << i + 1;
    EXPECT_EQ(g.breather, i + 1 > 3 && (i + 1) % 5 == 0);
    if (g.breather) {
      EXPECT_LT(g.difficulty.score, levels()[i - 1].difficulty.score) << "level " << i + 1;
    }
  }
}

TEST_F(SmallSet, NoTwoLevelsAreTheSameDeal) {
  for (size_t i = 0; i < levels().size(); ++i) {
    for (size_t j = i + 1; j < levels().size(); ++j) {
      EXPECT_FALSE(DealIndex::same_deal(deal_of(levels()[i].asset), deal_of(levels()[j].asset)))
          << i + 1 << " and " << j + 1;
    }
  }
}

TEST_F(SmallSet, HardLevelsPayTheLargerRewardMoreOften) {
  const auto by_score = [](const GeneratedLevel& a, const GeneratedLevel& b) {
    return a.difficulty.score < b.difficulty.score;
  };
  const auto easiest = std::min_element(levels().begin(), levels().end(), by_score);
  const auto hardest = std::max_element(levels().begin(), levels().end(), by_score);
  EXPECT_GT(easiest->asset.percent150G, hardest->asset.percent150G);
  for (const auto& g : levels()) {
    EXPECT_GE(g.asset.percent150G, 0);
    EXPECT_LE(g.asset.percent150G, 100);
  }
}

TEST(DealIndex, SameUpToTubeOrderAndColourNamesOnly) {
  const Deal a = {{1, 2, 1, 3}, {2, 3, 3, 1}, {2, 1, 3, 2}, {}, {}};
  // Tubes reordered and colours renamed 1->3, 2->1, 3->2.
  const Deal b = {{}, {1, 3, 2, 1}, {1, 2, 2, 3}, {}, {3, 1, 3, 2}};
  // Like a, with two balls of one tube exchanged.
  const Deal c = {{1, 2, 3, 1}, {2, 3, 3, 1}, {2, 1, 3, 2}, {}, {}};
  EXPECT_TRUE(DealIndex::same_deal(a, b));
  EXPECT_EQ(DealIndex::invariant(a), DealIndex::invariant(b));
  EXPECT_FALSE(DealIndex::same_deal(a, c));

  DealIndex index;
  index.add(a);
  EXPECT_TRUE(index.contains(b));
  EXPECT_FALSE(index.contains(c));
}

}  // namespace
}  // namespace gt
