// Re-sorting a board after one move, against a full sort, over random boards where equal
// tubes, empty tubes and encodings of either half of the 16-bit range are all common.

#include "rules/packed_board.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace gt {
namespace {

TEST(PackedBoard, SortingAfterAMoveGivesTheFullSortsOrder) {
  struct Case {
    int tubes;
    std::vector<uint8_t> colours;  // few colours make equal tubes likely; 8 and up set the top bit
  };
  const Case cases[] = {{2, {1, 2}}, {5, {1, 2}}, {9, {7, 8, 9}}, {14, {1, 15}}, {16, {3, 12}}, {16, {1, 2, 8, 15}}};
  std::mt19937 random(25);
  for (const Case& c : cases) {
    int moves = 0;
    for (int deal = 0; deal < 300; ++deal) {
      PackedBoard board;
      for (int i = 0; i < c.tubes; ++i) {
        const int balls = static_cast<int>(random() % (kTubeCapacity + 1));
        PackedTube t = 0;
        for (int s = 0; s < balls; ++s)
          t = static_cast<PackedTube>(t | c.colours[random() % c.colours.size()] << (4 * s));
        board.tubes[static_cast<std::size_t>(i)] = t;
      }
      board.sort(c.tubes);
      for (int a = 0; a < c.tubes; ++a) {
        for (int b = 0; b < c.tubes; ++b) {
          if (a == b || !legal_move(valid_tube_info(board.tubes[a]), valid_tube_info(board.tubes[b]))) continue;
          PackedBoard want = apply_move(board, a, b);
          PackedBoard got = want;
          want.sort(c.tubes);
          got.sort_after_move(c.tubes, a, b);
          ASSERT_TRUE(got == want) << c.tubes << " tubes, move " << a << " -> " << b;
          ++moves;
        }
      }
    }
    EXPECT_GT(moves, 100) << c.tubes << " tubes: too few moves tried";
  }
}

}  // namespace
}  // namespace gt
