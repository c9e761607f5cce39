#include "rules/inline_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "rules/level.h"

namespace gt {
namespace {

using Balls = InlineVector<int32_t, 4>;

std::vector<int32_t> items(const Balls& v) { return {v.begin(), v.end()}; }

// Random pushes and pops across the inline limit and several heap blocks, checked against a
// std::vector after every step, with copies and moves taken on the way (ASan sees the blocks).
TEST(InlineVector, FollowsAVectorAcrossTheInlineLimit) {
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

TEST(InlineVector, PushesItsOwnElementWhileMovingToTheHeap) {
  for (const int size : {4, 8, 16}) {
    Balls v;
    for (int i = 0; i < size; ++i) v.push_back(i + 1);
    v.push_back(v[0]);
    v.push_back(v.back());
    EXPECT_EQ(v[static_cast<std::size_t>(size)], 1) << size;
    EXPECT_EQ(v.back(), 1) << size;
  }
}

TEST(InlineVector, AssignReplacesAndEqualityComparesContents) {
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

TEST(FixedVector, RefusesOnePastItsCapacity) {
  FixedVector<int32_t, 3> v{1, 2, 3};
  EXPECT_THROW(v.push_back(4), std::length_error);
  EXPECT_THROW(v.reserve(4), std::length_error);
  EXPECT_EQ(v.size(), 3u);
  v.pop_back();
  v.push_back(5);
  EXPECT_EQ(v.back(), 5);
}

// An overfull tube's balls survive the copy of its level, and removing the tube frees them
// (the leak check sees it).
TEST(FixedVector, LevelTubesCopyAndReleaseTheirBalls) {
  LevelAsset level;
  ColumnAsset overfull;
  for (int32_t b = 1; b <= kTubeCapacity + 3; ++b) overfull.balls.push_back(BallAsset{b});
  level.column.push_back(overfull);
  level.column.push_back(ColumnAsset{2, {BallAsset{1}}});
  EXPECT_EQ(level.column[0].balls.size(), static_cast<std::size_t>(kTubeCapacity + 3));
  EXPECT_EQ(level.column[0].balls.back().ID, kTubeCapacity + 3);
  const LevelAsset copy = level;
  level.column.clear();
  EXPECT_TRUE(level.column.empty());
  EXPECT_EQ(copy.column[0].balls.size(), static_cast<std::size_t>(kTubeCapacity + 3));
  EXPECT_EQ(copy.column[1].balls.front().ID, 1);
}

}  // namespace
}  // namespace gt
