/*
 * Turns a list of levels into rows of figures, then shows those rows as a text table or as a
 * picture. Measuring runs on several threads, each filling its own row, while the table and the
 * plot are made on the calling thread from the finished rows. The plot stacks two frames with the
 * same horizontal scale, scores above and colours below, and paints grid, dots, median line and
 * legend in that order so that the later ones stay visible.
 */
#include "score_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level_generator.h"
#include "parallel_for.h"
#include "plot_canvas.h"

namespace gt {
namespace {

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kGrid{225, 225, 225};
constexpr Rgb kTwoEmpty{60, 110, 190};
constexpr Rgb kOneEmpty{235, 120, 20};
constexpr Rgb kMedian{20, 20, 20};

// Maps data ranges onto a pixel box (y grows upwards in data, downwards on screen).
struct Frame {
  // Pixel edges of the box; x_max and y_max must not be zero, as both mappings divide by them.
  // With left 100, right 1560 and x_max 100, level 50 lands at 830.
  int left, top, right, bottom;
  double x_max, y_max;
  double x(double v) const { return left + (right - left) * v / x_max; }
  double y(double v) const { return bottom - (bottom - top) * v / y_max; }
};

// Both steps must be above zero or the loops would not end. The grid goes first so that the
// two-pixel axes cover its lines at zero.
void draw_axes(PlotCanvas& canvas, const Frame& f, double x_step, double y_step,
               const std::string& y_name, bool x_labels) {
  // The small tolerance keeps the grid line at the maximum when repeated additions land slightly
  // above it.
  for (double v = 0; v <= f.y_max + 1e-9; v += y_step) {
    const int y = static_cast<int>(std::lround(f.y(v)));
    canvas.fill_rect(f.left, y, f.right, y, kGrid);
    const std::string label = std::to_string(static_cast<int>(std::lround(v)));
    // Labels end 10 pixels left of the axis; at scale 2 a digit is 14 pixels high, so 7 up centres
    // it on the line.
    canvas.text(f.left - 10 - PlotCanvas::text_width(label, 2), y - 7, label, 2, kInk);
  }
  for (double v = 0; v <= f.x_max + 1e-9; v += x_step) {
    const int x = static_cast<int>(std::lround(f.x(v)));
    canvas.fill_rect(x, f.top, x, f.bottom, kGrid);
    if (x_labels) {
      const std::string label = std::to_string(static_cast<int>(std::lround(v)));
      canvas.text(x - PlotCanvas::text_width(label, 2) / 2, f.bottom + 10, label, 2, kInk);
    }
  }
  canvas.fill_rect(f.left, f.top, f.left + 1, f.bottom, kInk);
  canvas.fill_rect(f.left, f.bottom - 1, f.right, f.bottom, kInk);
  canvas.text(f.left, f.top - 22, y_name, 2, kInk);
}

}  // namespace

// The colour figure is the highest ball ID, not a count of distinct IDs: balls 1, 2 and 5 give 5.
CurveRow curve_row(const LevelAsset& level, int number, const Difficulty& difficulty) {
  CurveRow row;
  row.level = number;
  row.tubes = static_cast<int>(level.column.size());
  for (const ColumnAsset& c : level.column) {
    if (c.balls.empty()) ++row.empty_tubes;
    for (const BallAsset& b : c.balls) row.colours = std::max<int>(row.colours, b.ID);
  }
  row.difficulty = difficulty;
  return row;
}

std::vector<CurveRow> measure_curve(const std::vector<LevelAsset>& levels, unsigned threads,
                                    const DifficultyOptions& options) {
  // Sized before the threads start, so no worker moves the storage and rows keep level order
  // whichever finishes first.
  std::vector<CurveRow> rows(levels.size());
  parallel_for(levels.size(), threads, [&](size_t i) {
    const int number = static_cast<int>(i + 1);
    rows[i] = curve_row(levels[i], number,
                        measure_difficulty(levels[i], difficulty_seed(number), options));
  });
  return rows;
}

std::string curve_table(const std::vector<CurveRow>& rows) {
  std::string out = "level colours tubes empty moves shortest positions dead_ends score\n";
  char line[160];
  for (const CurveRow& r : rows) {
    const Difficulty& d = r.difficulty;
    // The column headed shortest is a 1 or 0 flag saying whether the length under moves is
    // optimal. snprintf cuts a line that outgrows the buffer instead of writing past it.
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d %llu %.2f %.1f\n", r.level, r.colours,
                  r.tubes, r.empty_tubes, d.solution_length, d.optimal ? 1 : 0,
                  static_cast<unsigned long long>(d.positions), d.dead_end_rate, d.score);
    out += line;
  }
  return out;
}

bool draw_score_plot(const std::vector<CurveRow>& rows, const std::string& path,
                     std::string* error) {
  // The scale below reads the last row, so an empty list has to stop here.
  if (rows.empty()) {
    if (error != nullptr) *error = "no levels to plot";
    return false;
  }
  constexpr int kWidth = 1600;
  constexpr int kHeight = 1000;
  PlotCanvas canvas(kWidth, kHeight, kBackground);

  double top_score = 0.0;
  int top_colours = 0;
  for (const CurveRow& r : rows) {
    top_score = std::max(top_score, r.difficulty.score);
    top_colours = std::max(top_colours, r.colours);
  }
  // The last row sets the right edge, so rows must come in rising level order.
  const double x_max = static_cast<double>(rows.back().level);
  const double x_step = x_max > 1000 ? 200 : x_max > 200 ? 50 : x_max > 50 ? 10 : 5;
  // Rounds up to a multiple of 20 with at least 4 points of headroom: a top score of 36 gives 40,
  // and 37 gives 60.
  const Frame score{100, 90, kWidth - 40, 700, x_max, std::max(20.0, std::ceil((top_score + 4) / 20) * 20)};
  // Integer division rounds up to a multiple of 4, so 9 colours give 12; the floor of 4 keeps
  // y_max off zero.
  const Frame colours{100, 780, kWidth - 40, 930, x_max,
                      static_cast<double>(std::max(4, (top_colours + 3) / 4 * 4))};

  const std::string title = "SCORE OF EACH LEVEL, " + std::to_string(rows.size()) + " LEVELS";
  canvas.text((kWidth - PlotCanvas::text_width(title, 3)) / 2, 18, title, 3, kInk);
  draw_axes(canvas, score, x_step, 20, "SCORE", false);
  draw_axes(canvas, colours, x_step, 4, "COLOURS", true);
  canvas.text((kWidth - PlotCanvas::text_width("LEVEL", 2)) / 2, kHeight - 30, "LEVEL", 2, kInk);

  for (const CurveRow& r : rows) {
    const Rgb c = r.empty_tubes == 1 ? kOneEmpty : kTwoEmpty;
    canvas.dot(score.x(r.level), score.y(r.difficulty.score), 2.2, c);
    canvas.dot(colours.x(r.level), colours.y(r.colours), 1.6, c);
  }
  // The running median over 51 levels shows the trend through breathers and hard deals.
  constexpr int kHalf = 25;
  double last_x = 0.0;
  double last_y = 0.0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The window shrinks at both ends of the list: row 0 sees rows 0 to 25, while row 100 of 200
    // sees 75 to 125.
    const size_t a = i >= kHalf ? i - kHalf : 0;
    const size_t b = std::min(rows.size(), i + kHalf + 1);
    std::vector<double> window;
    for (size_t k = a; k < b; ++k) window.push_back(rows[k].difficulty.score);
    // Only the middle element has to be in place, so no full sort is needed. An even window yields
    // the upper of its two middle values: of 26, the 14th smallest.
    std::nth_element(window.begin(), window.begin() + static_cast<long>(window.size() / 2),
                     window.end());
    const double x = score.x(rows[i].level);
    const double y = score.y(window[window.size() / 2]);
    if (i > 0) canvas.line(last_x, last_y, x, y, 3.0, kMedian);
    last_x = x;
    last_y = y;
  }

  const int lx = score.left + 30;
  const int ly = score.top + 20;
  // Painted over the plot so that dots and lines beneath do not show through the legend.
  canvas.fill_rect(lx - 12, ly - 12, lx + 420, ly + 84, {248, 248, 248});
  canvas.dot(lx + 6, ly + 7, 6, kTwoEmpty);
  canvas.text(lx + 24, ly, "TWO EMPTY TUBES", 2, kInk);
  canvas.dot(lx + 6, ly + 35, 6, kOneEmpty);
  canvas.text(lx + 24, ly + 28, "ONE EMPTY TUBE", 2, kInk);
  canvas.line(lx - 4, ly + 63, lx + 16, ly + 63, 3.0, kMedian);
  canvas.text(lx + 24, ly + 56, "MEDIAN OF 51 LEVELS", 2, kInk);
  return canvas.write_png(path, error);
}

}  // namespace gt
