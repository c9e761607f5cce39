#pragma once
// Makes a level set for a seed: two tutorial levels, then a curve from 3 colours in 5 tubes
// to 12 colours in 14 tubes (always two empty tubes) along which each level is at most a
// little harder than the hardest of the ten before it, with an easier level every five.

#include <cstdint>
#include <functional>
#include <vector>

#include "board/level_asset.h"
#include "difficulty.h"

namespace gt {

struct GenerateOptions {
  int count = 2000;
  uint64_t seed = 1;
  /// Worker threads for measuring candidates; 0 picks the number of cores. The result does
  /// not depend on it.
  unsigned threads = 0;
  /// Colours of the last levels; the curve climbs from 3 to this (at most kBallPaletteSize).
  int last_colours = kBallPaletteSize;
  /// Candidate deals measured per level and round.
  int candidates = 12;
  /// A level may be this much harder than the hardest of the ten before it: factor, then slack.
  double climb_factor = 1.06;
  double climb_slack = 1.0;
  /// Every this many levels comes a breather.
  int breather_every = 5;
  DifficultyOptions difficulty;
};

struct GeneratedLevel {
  LevelAsset asset;
  Difficulty difficulty;
  bool breather = false;
  /// No candidate fitted under the climb limit and the easiest was taken.
  bool over_limit = false;
};

/// Colours scheduled for level `number` in a set of `count` (tubes are colours + 2, except
/// level 1). A level keeps the size of the one before while the climb limit does not yet let
/// it step up; a breather keeps it too, or takes one colour fewer when it must to be easier.
int colours_for_level(int number, int count, int last_colours = kBallPaletteSize);

/// Generates the set. Deterministic for the options' seed, count and candidates. `progress`,
/// if given, is called on the calling thread after each level.
std::vector<GeneratedLevel> generate_levels(const GenerateOptions& options,
                                            const std::function<void(int)>& progress = {});

}  // namespace gt
