/*
 * The tests fill an ObjectPooler with small templates and check how it makes, hands out and
 * deletes its copies. Copies are made once, when the scene starts the component, and afterwards go
 * round in a fixed order whether or not they are still in use. A caller must therefore size a pool
 * for the largest number of copies it needs at one time.
 */
#include <gtest/gtest.h>

#include "board/object_pooler.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"

namespace gt {
namespace {

struct PoolFixture : ::testing::Test {
  Scene scene{"pool"};
  Node& parked = scene.create_node("elsewhere");
  ObjectPooler* pool = nullptr;
  // Shared by both pools as a running number, so the names show the order of making: the ball
  // pool, listed first, gets copy0 to copy2.
  int made = 0;

  void SetUp() override {
    Node& n = scene.create_node("ObjectPooler");
    pool = &n.add<ObjectPooler>();
    Template copy = [this](Scene& s, Node* parent) -> Node& {
      return s.create_node("copy" + std::to_string(made++), parent);
    };
    // The pools have to be filled between add and flush_created(), because the copies are made
    // when the new component is started there.
    pool->pools = {{"ball", copy, 3}, {"column", copy, 1}};
    scene.flush_created();
  }
};

TEST_F(PoolFixture, CopiesAreMadeHiddenUnderThePool) {
  ASSERT_EQ(ObjectPooler::Instance, pool);
  auto balls = pool->GetFromPool("ball");
  ASSERT_EQ(balls.size(), 3u);
  EXPECT_EQ(balls[0]->name(), "copy0");
  EXPECT_EQ(balls[2]->name(), "copy2");
  for (Node* b : balls) {
    EXPECT_FALSE(b->active_self());
    EXPECT_EQ(b->parent(), &pool->node());
  }
}

// With three copies the fourth request gets the first one again, even if it had never been given
// back.
TEST_F(PoolFixture, HandsOutInStrictRotationEvenWhenInUse) {
  auto order = pool->GetFromPool("ball");
  glm::quat none{1.f, 0.f, 0.f, 0.f};
  Node* a = pool->SpawnFromPool("ball", {1.f, 0.f, 0.f}, none);
  a->set_parent(&parked);
  Node* b = pool->SpawnFromPool("ball", {2.f, 0.f, 0.f}, none);
  Node* c = pool->SpawnFromPool("ball", {3.f, 0.f, 0.f}, none);
  EXPECT_EQ(a, order[0]);
  EXPECT_EQ(b, order[1]);
  EXPECT_EQ(c, order[2]);
  // A copy moves to the back of the line as it is handed out, so after a full round the last one
  // given, c, stands at the end.
  EXPECT_EQ(pool->GetFromPool("ball").back(), c);

  a->hide();
  Node* again = pool->SpawnFromPool("ball", {0.f, 5.f, 0.f}, none);
  EXPECT_EQ(again, a) << "the copy handed out longest ago comes round again";
  EXPECT_TRUE(again->active_self());
  EXPECT_EQ(again->parent(), &parked) << "placing keeps the parent";
  EXPECT_NEAR(again->transform().position().y, 5.f, 1e-5f);
  EXPECT_EQ(b->parent(), &pool->node());
}

TEST_F(PoolFixture, UnknownAndDeletedTagsGiveNothing) {
  glm::quat none{1.f, 0.f, 0.f, 0.f};
  auto before = pool->GetFromPool("ball");
  // Empties the log, so the comparison below sees exactly the one warning.
  Log::capture().take();
  EXPECT_EQ(pool->SpawnFromPool("coin", {}, none), nullptr);
  // The text is compared letter by letter, with the tag set between its two halves without spaces;
  // a change of the wording must be made here too.
  EXPECT_EQ(Log::capture().take(), (std::vector<LogEntry>{{"warning", "Pool whit tagcoindoesnt excist"}}));
  EXPECT_EQ(pool->GetFromPool("ball"), before);
  pool->DelletePool("ball");
  EXPECT_EQ(pool->SpawnFromPool("ball", {}, none), nullptr);
  EXPECT_EQ(Log::capture().take(), (std::vector<LogEntry>{{"warning", "Pool whit tagballdoesnt excist"}}));
  // The pointers were copied before the pool was deleted. The nodes are only marked at this point,
  // so they can still be asked.
  EXPECT_TRUE(before[0]->is_destroying());
}

TEST_F(PoolFixture, SecondPoolDestroysItself) {
  Node& n = scene.create_node("second");
  n.add<ObjectPooler>().pools = {{"ball", [](Scene& s, Node* p) -> Node& {
                                    return s.create_node("x", p);
                                  }, 2}};
  scene.flush_created();
  EXPECT_EQ(ObjectPooler::Instance, pool);
  EXPECT_TRUE(n.is_destroying());
  // Although its pool asks for two copies, the second pooler must give up before making them.
  EXPECT_EQ(n.child_count(), 0u);
}

}  // namespace
}  // namespace gt
