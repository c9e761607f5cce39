/*
 * Tests the score plot from single pixels up to the finished file. The canvas is checked by
 * reading back pixels inside, beside and at the edge of each shape. Then two small levels go
 * through measure_curve into the text table and a PNG, of which only the signature and the size in
 * the header are read.
 */
#include "score_plot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "plot_canvas.h"
#include "tap_board.h"

namespace gt {
namespace {

using testing_support::level_of;

// Exact match of all three channels, so a blended edge pixel counts as neither colour.
bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(PlotCanvas, DrawsLinesDotsAndTextAndClipsAtTheEdges) {
  const Rgb white{255, 255, 255};
  const Rgb red{200, 0, 0};
  PlotCanvas canvas(40, 30, white);
  // Along the centres of row 2: rows 1 to 3 are covered, the rows beyond are not touched.
  canvas.line(2, 2.5, 30, 2.5, 3, red);
  EXPECT_TRUE(same(canvas.at(2, 2), red));
  EXPECT_TRUE(same(canvas.at(16, 1), red));
  EXPECT_TRUE(same(canvas.at(16, 3), red));
  EXPECT_TRUE(same(canvas.at(16, 0), white)) << "a 3 pixel line is no wider";
  EXPECT_TRUE(same(canvas.at(16, 5), white));
  const Rgb edge = canvas.at(31, 2);  // half covered past the round end
  // The line ends at x = 30 with a radius of 1.5 and so reaches 31.5, the middle of pixel 31. Its
  // green must lie between red's 0 and white's 255.
  EXPECT_GT(edge.g, 0);
  EXPECT_LT(edge.g, 255);
  canvas.dot(20, 20, 3, red);
  EXPECT_TRUE(same(canvas.at(20, 20), red));
  EXPECT_TRUE(same(canvas.at(20, 25), white));
  // Half off the canvas: drawn where it can be, nothing written outside.
  canvas.line(-50, 28, 100, 28, 2, red);
  EXPECT_TRUE(same(canvas.at(0, 28), red));
  EXPECT_TRUE(same(canvas.at(39, 28), red));

  PlotCanvas text(20, 9, white);
  text.text(1, 1, "1", 1, red);
  int lit = 0;
  for (int y = 0; y < 9; ++y) {
    // Counts fully red pixels only.
    for (int x = 0; x < 20; ++x) lit += same(text.at(x, y), red);
  }
  EXPECT_EQ(lit, 10) << "the glyph of 1 has ten pixels";
  EXPECT_TRUE(same(text.at(3, 1), red)) << "its top";
  // Each letter takes six columns, less the gap after the last one: 29 columns, or 58 pixels at
  // scale 2.
  EXPECT_EQ(PlotCanvas::text_width("LEVEL", 2), (5 * 6 - 1) * 2);
}

TEST(ScorePlot, WritesAPngOfTheCurve) {
  const auto dir = std::filesystem::path(GT_BINARY_DIR) / "score_plot_test";
  std::filesystem::create_directories(dir);
  const std::vector<LevelAsset> levels = {level_of({{1, 2, 1, 2}, {2, 1, 2, 1}, {}, {}}),
                                          level_of({{1, 1, 1, 2}, {2, 2, 2, 3}, {3, 3, 3, 1}, {}})};
  const std::vector<CurveRow> rows = measure_curve(levels, 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].colours, 3);
  EXPECT_EQ(rows[1].tubes, 4);
  EXPECT_EQ(rows[1].empty_tubes, 1);
  EXPECT_TRUE(rows[1].difficulty.solvable);
  // The row starts with level 2, then 3 colours, 4 tubes and 1 empty tube.
  EXPECT_NE(curve_table(rows).find("\n2 3 4 1 4 1 "), std::string::npos) << curve_table(rows);

  const auto png = dir / "curve.png";
  // With the old picture gone, the bytes read below must come from this run.
  std::filesystem::remove(png);
  std::string error;
  ASSERT_TRUE(draw_score_plot(rows, png.string(), &error)) << error;
  std::ifstream file(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  ASSERT_GT(bytes.size(), 24u);
  // The first byte of a PNG is not a letter, so the name starts at index 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  const auto be32 = [&](size_t at) {
    // The cast to uint8_t comes first because char may be signed, and a negative byte would fill
    // the upper bits.
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
  };
  // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so the width starts at
  // byte 16.
  EXPECT_EQ(be32(16), 1600u);  // IHDR width, then height
  EXPECT_EQ(be32(20), 1000u);

  EXPECT_FALSE(draw_score_plot({}, png.string(), &error));
  EXPECT_EQ(error, "no levels to plot");
  // A missing folder is not created; the draw fails and the message replaces the earlier one.
  EXPECT_FALSE(draw_score_plot(rows, (dir / "no such dir" / "x.png").string(), &error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

}  // namespace
}  // namespace gt
