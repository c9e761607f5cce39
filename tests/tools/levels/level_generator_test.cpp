/*
 * Generates a set of 60 levels once and tests it from several sides: the same text for the same
 * seed, no faults from the checker, colours, empty tubes and scores that follow the pacing, and no
 * repeated deal. A second fixture reads the level files from the assets directory and holds them
 * to the default curve, without solving them. Two further tests check the pacing arithmetic and
 * DealIndex on small examples made by hand. Each fixture loads its levels before its first test
 * and hands them out as const, so the tests can run in any order.
 */
#include "level_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "deal_index.h"
#include "level_checker.h"
#include "level_files.h"
#include "score_plot.h"
#include "rules/solver.h"
#include "tap_board.h"

namespace gt {
namespace {

using testing_support::board_of;

// Keeps only the ball IDs, in the order of tubes and balls, which is the form DealIndex compares.
// An empty column stays as an empty tube, and the tube IDs are dropped.
Deal deal_of(const LevelAsset& level) {
  Deal deal;
  for (const auto& c : level.column) {
    std::vector<int32_t> t;
    for (const auto& b : c.balls) t.push_back(b.ID);
    deal.push_back(t);
  }
  return deal;
}

// Returns the highest colour ID. That equals the number of colours only because IDs run from 1
// without gaps, which check_level demands. A level without balls gives 0.
int colours_of(const LevelAsset& level) {
  int k = 0;
  for (const auto& c : level.column) {
    for (const auto& b : c.balls) k = std::max<int>(k, b.ID);
  }
  return k;
}

// Turns a set into its JSON texts so that two sets compare in one expectation. Kind and measured
// difficulty are not part of the text.
std::vector<std::string> texts(const std::vector<GeneratedLevel>& levels) {
  std::vector<std::string> out;
  for (const auto& g : levels) out.push_back(level_asset_to_json_text(g.asset));
  return out;
}

// A short set with a short curve: colours rise to 7 by level 40, one empty tube from 30.
constexpr int kCount = 60;
constexpr int kLastColours = 7;

GenerateOptions small_options() {
  GenerateOptions options;
  options.count = kCount;
  options.seed = 11;
  // Each point is a level number, its colours and its score, with straight lines between points.
  // Level 30 lies halfway between 20 and 40, so it gets 6 colours and a score of 47.5.
  options.pacing = {{3, 3, 17.0}, {20, 5, 40.0}, {40, kLastColours, 55.0}, {60, kLastColours, 62.0}};
  options.one_empty_from = 30;
  return options;
}

int empty_tubes(const LevelAsset& level) {
  return static_cast<int>(std::count_if(level.column.begin(), level.column.end(),
                                        [](const ColumnAsset& c) { return c.balls.empty(); }));
}

class SmallSet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Generated once for the whole suite, so the tests do not each repeat the work.
    levels_ = new std::vector<GeneratedLevel>(generate_levels(small_options()));
  }
  static void TearDownTestSuite() { delete levels_; }
  static const std::vector<GeneratedLevel>& levels() { return *levels_; }
  static inline std::vector<GeneratedLevel>* levels_ = nullptr;
};

TEST_F(SmallSet, IsTheSameForASeedWhateverTheThreads) {
  GenerateOptions options = small_options();
  // The shared set was made with the default thread setting. Equal texts show that the order in
  // which threads finish does not reach the result.
  options.threads = 1;
  EXPECT_EQ(texts(generate_levels(options)), texts(levels()));
  // A seed that was ignored would pass the comparison above, so another seed must change the set.
  options.seed = 12;
  EXPECT_NE(texts(generate_levels(options)), texts(levels()));
}

TEST_F(SmallSet, EveryLevelPassesTheCheck) {
  for (size_t i = 0; i < levels().size(); ++i) {
    // check_level sees one level at a time; repeats between levels are left to
    // NoTwoLevelsAreTheSameDeal.
    const auto faults = check_level(levels()[i].asset, "Level" + std::to_string(i + 1) + ".json");
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
  }
}

TEST_F(SmallSet, TutorialLevelsAreTheShippedOnesAndLevelOneStartsOnTubeOneToTwo) {
  const std::vector<LevelAsset> tutorial = tutorial_levels();
  ASSERT_EQ(tutorial.size(), 2u);
  const std::filesystem::path dir = std::filesystem::path(GT_ASSETS_DIR) / "Level";
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(level_asset_to_json_text(levels()[i].asset), level_asset_to_json_text(tutorial[i]));
    EXPECT_EQ(levels()[i].kind, LevelKind::tutorial);
    // Byte for byte what the game ships: the tutorial points at these tubes.
    std::ifstream file(dir / ("Level" + std::to_string(i + 1) + ".json"), std::ios::binary);
    // A missing file reads as an empty string and fails the comparison. Binary mode keeps line
    // ends from being translated.
    const std::string shipped((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(shipped, level_asset_to_json_text(tutorial[i])) << "level " << i + 1;
  }
  Board board = board_of(tube_states(levels()[0].asset));
  // The order matters: the first tap lifts the top ball of tube 1, and the second must find tube 2
  // able to take it.
  EXPECT_EQ(board.tap(1).kind, Board::TapKind::lift);
  EXPECT_EQ(board.tap(2).kind, Board::TapKind::drop);
}

TEST_F(SmallSet, FollowsThePacingOfColoursAndEmptyTubes) {
  const GenerateOptions options = small_options();
  EXPECT_EQ(colours_of(levels()[2].asset), 3);
  // Index 2 is level 3, the first after the two tutorial levels.
  for (size_t i = 2; i < levels().size(); ++i) {
    const int number = static_cast<int>(i + 1);
    const GeneratedLevel& g = levels()[i];
    const int colours = colours_of(g.asset);
    const int scheduled = pacing_colours(options.pacing, number);
    // Each colour brings exactly one filled tube, so the remaining columns are the empty ones.
    EXPECT_EQ(static_cast<int>(g.asset.column.size()), colours + empty_tubes(g.asset));
    EXPECT_FALSE(g.asset.column.front().balls.empty()) << "level " << number;
    if (g.kind == LevelKind::breather) {
      // Smaller only once the full size is reached; a breather keeps the colours reached.
      EXPECT_LE(colours, scheduled) << "level " << number;
      // With 5 colours scheduled, a breather may have 4 or 5. At the full 7 this test sets no
      // lower limit.
      if (scheduled < kLastColours) {
        EXPECT_GE(colours, scheduled - 1) << "level " << number;
      }
    } else {
      EXPECT_EQ(colours, scheduled) << "level " << number;
    }
    EXPECT_EQ(empty_tubes(g.asset), g.kind == LevelKind::one_empty ? 1 : 2) << "level " << number;
    if (g.kind == LevelKind::one_empty) {
      EXPECT_GE(number, options.one_empty_from);
    }
  }
  EXPECT_EQ(colours_of(levels().back().asset), kLastColours);
  int one_empty = 0;
  // Index 29 is level 30, where one_empty_from begins.
  for (size_t i = options.one_empty_from - 1; i < levels().size(); ++i) {
    one_empty += empty_tubes(levels()[i].asset) == 1;
  }
  // Levels 30 to 60 are 31 levels, so at least 8 must have a single empty tube (4 * 8 = 32).
  // Multiplying avoids rounding a quarter.
  EXPECT_GE(4 * one_empty, kCount - options.one_empty_from + 1) << "a quarter or more";
}

TEST(Pacing, ColoursAndScoreRunAlongThePointsAndKindsRepeatEveryTen) {
  const std::vector<PacingPoint> pacing = {{3, 3, 10.0}, {13, 5, 30.0}, {23, 5, 40.0}};
  // Before the first point its own values hold, just as the last point's hold for levels 500 and
  // 90 below.
  EXPECT_EQ(pacing_colours(pacing, 1), 3);
  EXPECT_EQ(pacing_colours(pacing, 7), 3);  // 3.8 rounds down
  EXPECT_EQ(pacing_colours(pacing, 8), 4);
  EXPECT_EQ(pacing_colours(pacing, 13), 5);
  EXPECT_EQ(pacing_colours(pacing, 500), 5);
  // Level 8 is halfway from 3 to 13, so the score is halfway from 10 to 30. Level 18 is likewise
  // halfway from 30 to 40.
  EXPECT_DOUBLE_EQ(pacing_score(pacing, 8), 20.0);
  EXPECT_DOUBLE_EQ(pacing_score(pacing, 18), 35.0);
  EXPECT_DOUBLE_EQ(pacing_score(pacing, 90), 40.0);

  GenerateOptions options;
  options.one_empty_from = 150;
  EXPECT_EQ(level_kind(options, 2), LevelKind::tutorial);
  // Level 3 ends in 3 like the breather 13 but is still a normal level.
  EXPECT_EQ(level_kind(options, 3), LevelKind::normal);
  EXPECT_EQ(level_kind(options, 8), LevelKind::breather);
  EXPECT_EQ(level_kind(options, 13), LevelKind::breather);
  EXPECT_EQ(level_kind(options, 19), LevelKind::hard);
  // 141 and 151 have the same last digit; only the second has reached one_empty_from.
  EXPECT_EQ(level_kind(options, 141), LevelKind::normal);
  EXPECT_EQ(level_kind(options, 151), LevelKind::one_empty);
  EXPECT_EQ(level_kind(options, 200), LevelKind::normal);
  int one_empty = 0;
  for (int n = 150; n < 250; ++n) one_empty += level_kind(options, n) == LevelKind::one_empty;
  // Three levels in each ten, over the hundred levels from 150 to 249.
  EXPECT_EQ(one_empty, 30);
}

TEST_F(SmallSet, NeverClimbsMuchAboveTheTenBeforeAndBreathersAreEasier) {
  const GenerateOptions options = small_options();
  // From level 4: level 3 is the step from the tutorial boards to the curve.
  for (size_t i = 3; i < levels().size(); ++i) {
    double recent = 0.0;
    // Looks back over at most ten levels. For level 4 these are levels 1 to 3, and from level 11
    // on the window is full.
    for (size_t k = i >= 10 ? i - 10 : 0; k < i; ++k) {
      recent = std::max(recent, levels()[k].difficulty.score);
    }
    const GeneratedLevel& g = levels()[i];
    EXPECT_FALSE(g.over_limit) << "level " << i + 1;
    // The limit follows the hardest level of the window, not the last one, so an easy breather
    // just before does not lower it.
    EXPECT_LE(g.difficulty.score, recent * options.climb_factor + options.climb_slack)
        << "level " << i + 1;
    if (g.kind == LevelKind::breather) {
      EXPECT_LT(g.difficulty.score, levels()[i - 1].difficulty.score) << "level " << i + 1;
    }
  }
  // The curve climbs: the last ten levels are harder than the ten after the tutorial.
  double early = 0.0;
  double late = 0.0;
  // Levels 3 to 12 against levels 51 to 60. Both sums cover ten levels, so they compare like
  // averages.
  for (size_t i = 2; i < 12; ++i) early += levels()[i].difficulty.score;
  for (size_t i = levels().size() - 10; i < levels().size(); ++i) late += levels()[i].difficulty.score;
  EXPECT_GT(late, 2 * early);
}

TEST_F(SmallSet, NoTwoLevelsAreTheSameDeal) {
  for (size_t i = 0; i < levels().size(); ++i) {
    for (size_t j = i + 1; j < levels().size(); ++j) {
      // Compares all 1770 pairs directly, so the result does not depend on what
      // DealIndex::contains finds.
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
  // percent150G must be lower for the hardest level than for the easiest; only these two ends are
  // compared.
  EXPECT_GT(easiest->asset.percent150G, hardest->asset.percent150G);
  for (const auto& g : levels()) {
    EXPECT_GE(g.asset.percent150G, 0);
    EXPECT_LE(g.asset.percent150G, 100);
  }
}

TEST_F(SmallSet, MeasuringTheFilesAgainGivesTheGeneratorsFigures) {
  std::vector<LevelAsset> assets;
  for (const auto& g : levels()) assets.push_back(g.asset);
  const std::vector<CurveRow> rows = measure_curve(assets, 0);
  ASSERT_EQ(rows.size(), levels().size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].level, static_cast<int>(i + 1));
    // The scores must be equal to the last bit. Only the assets are passed in, so the difficulty
    // has to follow from the level alone and not from how it was generated.
    EXPECT_EQ(rows[i].difficulty.score, levels()[i].difficulty.score) << "level " << i + 1;
    EXPECT_EQ(rows[i].difficulty.solution_length, levels()[i].difficulty.solution_length);
    EXPECT_EQ(rows[i].colours, colours_of(levels()[i].asset));
    EXPECT_EQ(rows[i].empty_tubes, empty_tubes(levels()[i].asset));
  }
}

// The shipped set, read from its files (no solving): what the pacing promises a player.
class ShippedSet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    levels_ = new std::vector<LevelAsset>;
    const std::filesystem::path dir = std::filesystem::path(GT_ASSETS_DIR) / "Level";
    // Reading stops at the first number that cannot be read, so a gap or a broken file shortens
    // the set without a message. The size assertions in the tests catch that.
    for (int n = 1;; ++n) {
      const auto level = read_level_file(dir / ("Level" + std::to_string(n) + ".json"), nullptr);
      if (!level) break;
      levels_->push_back(*level);
    }
  }
  static void TearDownTestSuite() { delete levels_; }
  static const std::vector<LevelAsset>& levels() { return *levels_; }
  static inline std::vector<LevelAsset>* levels_ = nullptr;
};

TEST_F(ShippedSet, EndsAtTwelveColoursInFourteenTubes) {
  ASSERT_GE(levels().size(), 2000u);
  EXPECT_EQ(colours_of(levels().back()), 12);
  EXPECT_EQ(levels().back().column.size(), 14u);
}

TEST_F(ShippedSet, ColoursRiseEarlyAndOneEmptyTubeComesOften) {
  ASSERT_GE(levels().size(), 2000u);
  const GenerateOptions shipped;  // the set is made with the default curve
  int one_empty = 0;
  for (size_t i = 0; i < levels().size(); ++i) {
    const int number = static_cast<int>(i + 1);
    const LevelAsset& l = levels()[i];
    EXPECT_FALSE(l.column.front().balls.empty()) << "level " << number;
    if (number >= 30) {
      EXPECT_GE(colours_of(l), 5) << "level " << number;
    }
    if (number >= 100) {
      EXPECT_GE(colours_of(l), 8) << "level " << number;
    }
    // Breathers are exempt, because they may have fewer colours than scheduled.
    if (number >= 200 && level_kind(shipped, number) != LevelKind::breather) {
      EXPECT_EQ(colours_of(l), 12) << "level " << number;
    }
    if (number >= 150) one_empty += empty_tubes(l) == 1;
  }
  // Levels 150 to the last are size - 149 levels. With 2000 levels that is 1851, so at least 463
  // need a single empty tube.
  EXPECT_GE(4 * one_empty, static_cast<int>(levels().size()) - 149);
}

TEST_F(ShippedSet, LevelsOneHundredToOneNinetyNineTakeTwentyMovesOrMoreMostly) {
  ASSERT_GE(levels().size(), 199u);
  // The solver's lower bound never exceeds a shortest solution, so its median bounds theirs.
  std::vector<int> bounds;
  for (size_t i = 99; i < 199; ++i) bounds.push_back(moves_lower_bound_of(levels()[i]));
  // Places the value with sorted index 50 of the 100 bounds, with none smaller after it. If it is
  // 20 or more, at least half of the levels need 20 moves.
  std::nth_element(bounds.begin(), bounds.begin() + 50, bounds.end());
  EXPECT_GE(bounds[50], 20);
}

TEST(DealIndex, SameUpToTubeOrderAndColourNamesOnly) {
  const Deal a = {{1, 2, 1, 3}, {2, 3, 3, 1}, {2, 1, 3, 2}, {}, {}};
  // Tubes reordered and colours renamed 1->3, 2->1, 3->2.
  const Deal b = {{}, {1, 3, 2, 1}, {1, 2, 2, 3}, {}, {3, 1, 3, 2}};
  // Like a, with two balls of one tube exchanged.
  const Deal c = {{1, 2, 3, 1}, {2, 3, 3, 1}, {2, 1, 3, 2}, {}, {}};
  EXPECT_TRUE(DealIndex::same_deal(a, b));
  // Deals that are the same must share their invariant. The test does not ask for different
  // invariants in a and c, which differ only in the top two balls of the first tube.
  EXPECT_EQ(DealIndex::invariant(a), DealIndex::invariant(b));
  EXPECT_FALSE(DealIndex::same_deal(a, c));

  DealIndex index;
  index.add(a);
  // Only a was added, so finding b shows that the lookup works up to tube order and colour names.
  EXPECT_TRUE(index.contains(b));
  EXPECT_FALSE(index.contains(c));
}

}  // namespace
}  // namespace gt
