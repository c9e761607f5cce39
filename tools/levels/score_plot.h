#pragma once
// The difficulty curve of a level set: one row of figures a level, and its plot as a PNG.

#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_asset.h"
#include "difficulty.h"

namespace gt {

struct CurveRow {
  int level = 0;
  int colours = 0;
  int tubes = 0;
  int empty_tubes = 0;
  Difficulty difficulty;
};

/// The row of level `number` from its asset and its measured difficulty.
CurveRow curve_row(const LevelAsset& level, int number, const Difficulty& difficulty);

/// Measures every level (level i + 1 is `levels[i]`) with the generator's seeds, so the
/// figures are the ones the generator saw. Pure apart from its worker threads (0: one a core).
std::vector<CurveRow> measure_curve(const std::vector<LevelAsset>& levels, unsigned threads,
                                    const DifficultyOptions& options = {});

/// The table `levels generate` and `levels plot` print: a header line, then a line a row.
std::string curve_table(const std::vector<CurveRow>& rows);

/// Draws score against level (dots by number of empty tubes, the running median as a line)
/// above a strip of the colours of each level, and writes it to `path` as PNG.
bool draw_score_plot(const std::vector<CurveRow>& rows, const std::string& path,
                     std::string* error);

}  // namespace gt
