#pragma once
// Makes a level set for a seed: the two tutorial boards, then a curve that brings in colours
// quickly (the full twelve by about level 180) and from there varies the challenge: breathers
// on smaller boards, deals with one empty tube instead of two, and hard deals, around a score
// that keeps rising. No level is much harder than the hardest of the ten before it.

#include <cstdint>
#include <functional>
#include <vector>

#include "levels/level_asset.h"
#include "difficulty.h"

namespace gt {

/// A point of the curve: from level 3 on, the colours of a level that is no breather and the
/// score aimed at are read off straight lines between these points (colours rounded down);
/// past the last point both stay.
struct PacingPoint {
  int level = 3;
  int colours = 3;
  double score = 0.0;
};

/// What a level is for in the curve.
enum class LevelKind {
  tutorial,   // levels 1 and 2: the boards the tutorial points at, always the same
  normal,     // on the curve
  breather,   // every fifth level: easier than the one before, a smaller board at full size
  one_empty,  // one empty tube instead of two (the extra-tube aid then matters)
  hard,       // a hard deal, as far above the curve as the climb limit lets it
};

const char* level_kind_name(LevelKind kind);

struct GenerateOptions {
  int count = 2000;
  uint64_t seed = 1;
  /// Worker threads for measuring candidates; 0 picks the number of cores. The result does
  /// not depend on it.
  unsigned threads = 0;
  std::vector<PacingPoint> pacing = {
      {3, 3, 17.0}, {22, 6, 44.0}, {90, 9, 78.0}, {180, 12, 104.0}, {2000, 12, 124.0}};
  /// From this level on, three levels of every ten have one empty tube.
  int one_empty_from = 150;
  /// A level may be this much harder than the hardest of the ten before it: factor, then slack.
  double climb_factor = 1.06;
  double climb_slack = 1.0;
  /// A breather aims at this share of the curve's score.
  double breather_share = 0.8;
  /// A hard deal aims at this multiple of the curve's score (the climb limit caps it).
  double hard_factor = 1.12;
  /// Deals proved solvable by the quick search per level, and how many of those closest to
  /// the aim are measured in full.
  int screened = 24;
  int measured = 4;
  /// Random deals per round for a level with one empty tube: most such deals cannot be won
  /// (the quick search shows that at once), so it takes many more.
  int one_empty_deals = 192;
  /// A level whose best deal misses its aim by more than this share is dealt again (up to
  /// three rounds in all).
  double aim_tolerance = 0.04;
  DifficultyOptions difficulty;
};

struct GeneratedLevel {
  LevelAsset asset;
  Difficulty difficulty;
  LevelKind kind = LevelKind::normal;
  /// The score the level aimed at.
  double aim = 0.0;
  /// No candidate fitted under the climb limit (or, for a breather, under the level before)
  /// and the easiest was taken.
  bool over_limit = false;
};

/// The curve at level `number` (3 or more): colours of a level that is no breather, and the
/// score aimed at.
int pacing_colours(const std::vector<PacingPoint>& pacing, int number);
double pacing_score(const std::vector<PacingPoint>& pacing, int number);

/// The kind of level `number` under `options` (the same for every seed).
LevelKind level_kind(const GenerateOptions& options, int number);

/// The seed of the random games that measure level `number`: the same in the generator and
/// in `levels plot`, so a shipped level's score can be measured again exactly.
uint64_t difficulty_seed(int number);

/// The two tutorial levels, as shipped.
std::vector<LevelAsset> tutorial_levels();

/// Generates the set. Deterministic for the options (threads aside). `progress`, if given, is
/// called on the calling thread after each level.
std::vector<GeneratedLevel> generate_levels(const GenerateOptions& options,
                                            const std::function<void(int)>& progress = {});

}  // namespace gt
