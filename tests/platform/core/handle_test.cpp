// The one handle table: stale and default ids never name a live slot, also when the
// generation count wraps.

#include "platform/core/handle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace gt {
namespace {

// Holds no data: the tables only need a type to be instantiated on, and SlotTable needs objects
// whose addresses can be told apart.
struct Thing {};

TEST(HandleTable, AReleasedSlotIsReusedUnderANewGeneration) {
  HandleTable<Thing> table;
  const auto a = table.acquire();
  EXPECT_TRUE(table.live(a));
  EXPECT_FALSE(table.live({}));
  EXPECT_TRUE(table.release(a));
  EXPECT_FALSE(table.release(a)) << "a stale id frees nothing";
  const auto b = table.acquire();
  // Releasing a freed the slot, so the next acquire gets the same index back. Only the generation
  // tells b from the stale a.
  EXPECT_EQ(b.index, a.index);
  EXPECT_NE(b.generation, a.generation);
  EXPECT_FALSE(table.live(a));
  EXPECT_TRUE(table.live(b));
}

TEST(HandleTable, GrownSlotsComeOutLowestFirst) {
  HandleTable<Thing> table;
  table.grow(3);
  EXPECT_EQ(table.acquire().index, 0u);
  EXPECT_EQ(table.acquire().index, 1u);
  EXPECT_EQ(table.acquire().index, 2u);
  EXPECT_EQ(table.acquire().index, 3u) << "a full table grows by itself";
}

TEST(HandleTable, TheGenerationSkipsZeroWhenItWraps) {
  // An 8-bit generation makes the wrap reachable: with one slot reused in each cycle, 600 acquires
  // pass through the 255 non-zero values more than twice.
  HandleTable<Thing, std::uint8_t> table;
  std::set<int> seen;
  for (int i = 0; i < 600; ++i) {
    const auto id = table.acquire();
    ASSERT_NE(id.generation, 0) << "cycle " << i;
    seen.insert(id.generation);
    ASSERT_TRUE(table.release(id));
    EXPECT_FALSE(table.live(id));
  }
  EXPECT_EQ(seen.size(), 255u) << "every generation but 0 was used";
  EXPECT_FALSE(table.live({})) << "a default id stays dead after the wrap";
}

TEST(SlotTable, AHandleResolvesUntilItsTargetLeaves) {
  SlotTable<Thing> table;
  Thing one, two;
  const auto a = table.acquire(&one);
  EXPECT_EQ(table.resolve(a), &one);
  table.release(a);
  EXPECT_EQ(table.resolve(a), nullptr);
  const auto b = table.acquire(&two);
  EXPECT_EQ(table.resolve(b), &two);
  // The slot was released before b was acquired, so b may occupy it now. The old handle has to
  // fail on its generation instead of returning &two.
  EXPECT_EQ(table.resolve(a), nullptr) << "the old handle does not reach the new target";
}

}  // namespace
}  // namespace gt
