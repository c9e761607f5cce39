// The solver's packed board and the game's board play by one rule: random tap pairs on both
// leave the same tubes, accept the same moves and agree on the win.

#include <gtest/gtest.h>

#include <vector>

#include "rules/board.h"
#include "rules/deal_random.h"
#include "rules/packed_board.h"

namespace gt {
namespace {

// Unpacks a tube of four bits per ball, first ball lowest, and stops at the first zero, which
// marks an empty place: 0x21 gives {1, 2}.
std::vector<int32_t> packed_colours(PackedTube tube) {
  std::vector<int32_t> out;
  for (int i = 0; i < kTubeCapacity && ((tube >> (4 * i)) & 0xF); ++i) out.push_back((tube >> (4 * i)) & 0xF);
  return out;
}

std::vector<int32_t> board_colours(const Board::Tube& tube) {
  std::vector<int32_t> out;
  for (const Board::Ball& b : tube.balls()) out.push_back(b.colour);
  return out;
}

TEST(BoardEquivalence, RandomTapPairsAgreeWithThePackedBoard) {
  int drops = 0, refusals = 0, wins = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    DealRandom random(seed);
    // below(n) stays under n, so there are 2 to 7 colours and one or two empty tubes: 7 colours
    // make 8 or 9 tubes.
    const int colours = 2 + static_cast<int>(random.below(6));
    const int tubes = colours + 1 + static_cast<int>(random.below(2));
    std::vector<int32_t> balls;
    // Colours start at 1 because 0 means no ball in the packed form; 7 still fits in four bits.
    for (int c = 1; c <= colours; ++c) balls.insert(balls.end(), kTubeCapacity, c);
    random.shuffle(balls);

    PackedBoard packed;
    Board board(kTubeCapacity);
    for (int t = 0; t < tubes; ++t) {
      std::vector<int32_t> tube;
      if (t < colours) tube.assign(balls.begin() + kTubeCapacity * t, balls.begin() + kTubeCapacity * (t + 1));
      // The ball at index b goes in at bit 4 * b: {3, 1} becomes 3 | (1 << 4), which is 0x13.
      for (std::size_t b = 0; b < tube.size(); ++b)
        packed.tubes[static_cast<std::size_t>(t)] |= static_cast<PackedTube>(tube[b] << (4 * b));
      board.place_tube(t + 1, tube);
    }

    for (int step = 0; step < 300; ++step) {
      const int a = static_cast<int>(random.below(static_cast<uint32_t>(tubes)));
      const int b = static_cast<int>(random.below(static_cast<uint32_t>(tubes)));
      const TubeInfo& from = tube_info(packed.tubes[static_cast<std::size_t>(a)]);
      const TubeInfo& to = tube_info(packed.tubes[static_cast<std::size_t>(b)]);
      // Decided before either board changes. a != b is tested apart because legal_move gets only
      // the two tubes' contents, not whether they are the same tube.
      const bool legal = a != b && legal_move(from, to);

      const Board::Tap first = board.tap(a + 1);
      ASSERT_EQ(first.kind, from.count ? Board::TapKind::lift : Board::TapKind::nothing);
      // After a tap on an empty tube nothing is lifted, so a second tap could not be a drop and is
      // left out.
      if (first.kind == Board::TapKind::lift) {
        const Board::Tap second = board.tap(b + 1);
        if (legal) {
          ASSERT_EQ(second.kind, Board::TapKind::drop) << "seed " << seed << " step " << step;
          packed = apply_move(packed, a, b);
          ++drops;
        } else {
          ASSERT_NE(second.kind, Board::TapKind::drop) << "seed " << seed << " step " << step;
          // A refusal lifts the tapped tube's top: put it back to leave the board at rest.
          if (board.lifted()) board.tap(board.lifted()->from);
          refusals += second.kind == Board::TapKind::refuse;
        }
      }
      // The next pair relies on this: with a ball still lifted, its first tap would not be a plain
      // lift.
      ASSERT_FALSE(board.lifted());
      for (int t = 0; t < tubes; ++t)
        ASSERT_EQ(board_colours(board.tubes()[static_cast<std::size_t>(t)]),
                  packed_colours(packed.tubes[static_cast<std::size_t>(t)]))
            << "seed " << seed << " step " << step << " tube " << t + 1;
      ASSERT_EQ(board.won(), packed.won(tubes)) << "seed " << seed << " step " << step;
      if (board.won()) {
        ++wins;
        break;
      }
    }
  }
  // These floors keep the test from passing on too few real comparisons; at most 200 * 300 = 60000
  // pairs are played.
  EXPECT_GT(drops, 1000);
  EXPECT_GT(refusals, 100);
  EXPECT_GT(wins, 0) << "some random games end won, so the win is compared too";
}

}  // namespace
}  // namespace gt
