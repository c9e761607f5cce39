#include "rules/inline_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "rules/level.h"

namespace gt {
namespace {

template <class V>
std::vector<int32_t> items(const V& v) {
  return {v.begin(), v.end()};
}

template <class V>
class BothVectors : public testing::Test {};
using VectorTypes = testing::Types<InlineVector<int32_t, 4>, SpillVector<int32_t, 4>>;
TYPED_TEST_SUITE(BothVectors, VectorTypes);

// Random pushes and pops across the inline limit and several heap blocks, checked against a
// std::vector after every step, with copies and moves taken on the way (ASan sees the blocks).
TYPED_TEST(BothVectors, FollowAVectorAcrossTheInlineLimit) {
  using Balls = TypeParam;
  std::mt19937 random(7);
  Balls v;
  std::vector<int32_t> model;
  for (int step = 0; step < 4000; ++step) {
    const bool grow = model.empty() || random() % 100 < (model.size() < 40 ? 60u : 30u);
    if (grow) {
      const auto x = static_cast<int32_t>(random() % 1000);
      v.push_back(x);
      model.push_back(x);
    } else {
      v.pop_back();
      model.pop_back();
    }
    ASSERT_EQ(items(v), model) << "step " << step;
    ASSERT_GE(v.capacity(), v.size());
    if (step % 97 == 0) {
      Balls copy = v;
      v.push_back(-1);  // the copy owns its own block
      EXPECT_EQ(items(copy), model);
      v.pop_back();
      Balls moved = std::move(copy);
      EXPECT_EQ(items(moved), model);
      EXPECT_TRUE(copy.empty());
      copy = moved;
      EXPECT_TRUE(copy == v);
      v = std::move(moved);
      ASSERT_EQ(items(v), model);
    }
  }
}

TYPED_TEST(BothVectors, PushTheirOwnElementWhileMovingToTheHeap) {
  for (const int size : {4, 8, 16}) {
    TypeParam v;
    for (int i = 0; i < size; ++i) v.push_back(i + 1);
    v.push_back(v[0]);
    v.push_back(v.back());
    EXPECT_EQ(v[static_cast<std::size_t>(size)], 1) << size;
    EXPECT_EQ(v.back(), 1) << size;
  }
}

TYPED_TEST(BothVectors, AssignReplacesAndEqualityComparesContents) {
  using Balls = TypeParam;
  Balls v{1, 2, 3, 4, 5, 6};
  const std::vector<int32_t> other{9, 8};
  v.assign(other.begin(), other.end());
  EXPECT_EQ(items(v), other);
  EXPECT_TRUE((v == Balls{9, 8}));
  EXPECT_FALSE((v == Balls{9, 8, 7}));
  EXPECT_FALSE((v == Balls{9, 7}));
  v.clear();
  EXPECT_TRUE(v.empty());
}

// A level past both limits (an overfull tube, more tubes than the board): what the checker
// reports survives copies, and tubes moving to the heap and back keep their balls (the leak
// check sees the blocks).
TEST(LevelAssetStorage, OverfullTubesAndTooManyTubesCopyAndRelease) {
  LevelAsset level;
  ColumnAsset overfull;
  for (int32_t b = 1; b <= kTubeCapacity + 3; ++b) overfull.balls.push_back(BallAsset{b});
  level.column.push_back(overfull);
  for (int32_t t = 2; t <= kMaxLevelTubes + 1; ++t) level.column.push_back(ColumnAsset{t, {BallAsset{t % 12}}});
  level.column.push_back(level.column[0]);
  ASSERT_EQ(level.column.size(), static_cast<std::size_t>(kMaxLevelTubes + 2));
  const LevelAsset copy = level;
  while (level.column.size() > 1) level.column.pop_back();
  auto ids = [](const ColumnAsset& c) {
    std::vector<int32_t> out;
    for (const BallAsset& b : c.balls) out.push_back(b.ID);
    return out;
  };
  EXPECT_EQ(ids(level.column[0]), ids(copy.column.back()));
  EXPECT_EQ(copy.column.back().balls.size(), static_cast<std::size_t>(kTubeCapacity + 3));
  EXPECT_EQ(copy.column.back().balls.back().ID, kTubeCapacity + 3);
  EXPECT_EQ(copy.column[kMaxLevelTubes].ID, kMaxLevelTubes + 1);
  level.column.clear();
  EXPECT_TRUE(level.column.empty());
}

}  // namespace
}  // namespace gt
