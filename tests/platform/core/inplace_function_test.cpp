/*
 * Exercises a callable wrapper that owns its target: calls through captured state, moves between
 * wrappers, empty states and the destruction of captures. Shared pointer use counts act as the
 * probe, since a live capture adds one to the count of the test's own token.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/inplace_function.h"

namespace gt {
namespace {

TEST(InplaceFunction, CallsCapturedStateAndKeepsMutations) {
  int base = 40;
  InplaceFunction<int(int)> add = [base](int x) { return base + x; };
  EXPECT_EQ(add(2), 42);
  InplaceFunction<int(int)> moved = std::move(add);  // a plain capture moves as bytes
  EXPECT_FALSE(add);
  EXPECT_EQ(moved(2), 42);

  InplaceFunction<int()> counter = [n = 0]() mutable { return ++n; };
  counter();
  EXPECT_EQ(counter(), 2) << "a mutable lambda keeps its state between calls";
}

TEST(InplaceFunction, MoveTransfersTheCallableAndDestroysItOnce) {
  auto token = std::make_shared<int>(7);
  {
    // The capture is a copy, so there are two owners: token and the lambda. The count has to stay
    // at 2 while the callable travels from a to b to c.
    InplaceFunction<int()> a = [token] { return *token; };
    EXPECT_EQ(token.use_count(), 2);
    InplaceFunction<int()> b = std::move(a);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(b(), 7);
    EXPECT_EQ(token.use_count(), 2) << "moving must not copy the capture";

    InplaceFunction<int()> c = [] { return 1; };
    // c already holds a lambda here, so the assignment must drop that one and then take over b's.
    c = std::move(b);
    EXPECT_EQ(c(), 7);
    c = nullptr;
    EXPECT_EQ(token.use_count(), 1) << "clearing destroys the capture";
    c = [token] { return *token + 1; };
    EXPECT_EQ(c(), 8);
  }
  EXPECT_EQ(token.use_count(), 1) << "leaving scope destroys the capture";
}

int twice(int x) { return 2 * x; }

TEST(InplaceFunction, EmptyStatesAndFunctionPointers) {
  InplaceFunction<int(int)> empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty(1), std::bad_function_call);

  int (*null_fn)(int) = nullptr;
  InplaceFunction<int(int)> from_null = null_fn;
  EXPECT_FALSE(from_null) << "a null function pointer makes an empty function";

  InplaceFunction<int(int)> fn = &twice;
  EXPECT_EQ(fn(21), 42);
}

TEST(InplaceFunction, MoveOnlyCapturesAreAccepted) {
  auto owned = std::make_unique<int>(5);
  // A unique_ptr capture makes the closure move-only, which std::function would reject because it
  // requires a copyable target.
  InplaceFunction<int()> fn = [p = std::move(owned)] { return *p; };
  InplaceFunction<int()> moved = std::move(fn);
  EXPECT_EQ(moved(), 5);
}

}  // namespace
}  // namespace gt
