// A packed tube's facts, worked out from its bits, against a plain reading of its four slots
// for every one of the 65536 encodings.

#include "rules/packed_board.h"

#include <gtest/gtest.h>

namespace gt {
namespace {

// Walks the four 4-bit slots from the lowest, which is the bottom of the tube, and counts balls
// until the first empty slot. For 0x0211 the slots read 1, 1, 2, 0, giving count 3, bottom 1, top
// 2 and run 2, so the tube is neither uniform nor complete.
TubeInfo read_slot_by_slot(unsigned t) {
  TubeInfo info;
  info.valid = true;
  bool gap = false;
  for (int i = 0; i < kTubeCapacity; ++i) {
    const uint8_t c = static_cast<uint8_t>((t >> (4 * i)) & 0xF);
    if (c == 0) {
      gap = true;
      continue;
    }
    // A ball above an empty slot makes the encoding invalid, as in 0x0101. A fresh TubeInfo drops
    // the count and top gathered so far, so the test also demands that tube_info leaves default
    // facts for a bad encoding.
    if (gap) return TubeInfo{};
    ++info.count;
    info.top = c;
  }
  if (info.count > 0) {
    info.bottom = static_cast<uint8_t>(t & 0xF);
    while (info.run < info.count && ((t >> (4 * info.run)) & 0xF) == info.bottom) ++info.run;
    // An empty tube never gets here and keeps the default uniform and complete.
    info.uniform = info.run == info.count;
    info.complete = info.uniform && info.count == kTubeCapacity;
  }
  return info;
}

TEST(PackedTube, EveryEncodingsFactsMatchItsSlots) {
  int valid = 0;
  for (unsigned t = 0; t < (1u << 16); ++t) {
    const TubeInfo want = read_slot_by_slot(t);
    const TubeInfo got = tube_info(static_cast<PackedTube>(t));
    valid += want.valid;
    ASSERT_EQ(got.valid, want.valid) << std::hex << t;
    ASSERT_EQ(got.count, want.count) << std::hex << t;
    ASSERT_EQ(got.top, want.top) << std::hex << t;
    ASSERT_EQ(got.bottom, want.bottom) << std::hex << t;
    ASSERT_EQ(got.run, want.run) << std::hex << t;
    ASSERT_EQ(got.uniform, want.uniform) << std::hex << t;
    ASSERT_EQ(got.complete, want.complete) << std::hex << t;
    // valid_tube_info is compared for valid encodings alone, since it does not check its input.
    if (want.valid) {
      const TubeInfo fast = valid_tube_info(static_cast<PackedTube>(t));
      ASSERT_TRUE(fast.valid && fast.count == want.count && fast.top == want.top && fast.bottom == want.bottom &&
                  fast.run == want.run && fast.uniform == want.uniform && fast.complete == want.complete)
          << "the unchecked reading of a valid tube " << std::hex << t;
    }
  }
  // 1 empty tube + 15 + 15^2 + 15^3 + 15^4 filled ones.
  EXPECT_EQ(valid, 1 + 15 + 225 + 3375 + 50625);
  static_assert(tube_info(0x1111).complete && tube_info(0x0211).run == 2 && tube_info(0x0101).count == 0);
}

}  // namespace
}  // namespace gt
