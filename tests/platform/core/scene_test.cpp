/*
 * Drives scenes by hand through their phases and checks when hooks fire, how destruction is put
 * off, and how scene changes and async loads proceed. Recorder components append tagged lines to
 * one global journal, which the tests compare with the expected sequence; a test that reads it
 * clears it first. In a scene built by hand, creation hooks wait for flush_created(), after which
 * step() runs the start, frame and removal phases in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/single_instance.h"

namespace gt {
namespace {

std::vector<std::string> journal;

// Writes one line per hook into the shared journal, so the order between different nodes can be
// checked as well. frames counts the on_frame calls of this instance alone.
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  int frames = 0;

 protected:
  void on_create() override { journal.push_back(tag_ + ".create"); }
  void on_start() override { journal.push_back(tag_ + ".start"); }
  void on_frame() override {
    ++frames;
    journal.push_back(tag_ + ".frame");
  }
  void on_destroy() override { journal.push_back(tag_ + ".destroy"); }

 private:
  std::string tag_;
};

// One frame without a SceneManager. Starts go first so that a component has started before its
// first on_frame, and removal goes last so that nodes destroyed during the frame leave at its end.
// on_create is not covered: callers flush it beforehand.
void step(Scene& scene) {
  scene.run_start();
  scene.run_frame();
  scene.run_destroyed();
}

TEST(SceneHooks, RunInCreationOrderPerPhase) {
  journal.clear();
  Scene scene("s");
  Node& a = scene.create_node("a");
  Node& b = scene.create_node("b", &a);
  // The component on the child node is added first, so the expected order shows that hooks follow
  // the creation of components, not that of nodes or their place in the tree.
  b.add<Recorder>("b");
  a.add<Recorder>("a");
  EXPECT_TRUE(journal.empty()) << "on_create waits for the build to finish";
  scene.flush_created();
  step(scene);
  step(scene);
  // A phase finishes for both components before the next one begins. The second step adds only
  // frames, since on_start fires once.
  std::vector<std::string> want = {"b.create", "a.create", "b.start", "a.start",
                                   "b.frame",  "a.frame",  "b.frame", "a.frame"};
  EXPECT_EQ(journal, want);
}

TEST(SceneHooks, DestructionIsDeferredToEndOfFrame) {
  journal.clear();
  Scene scene("s");
  Node& a = scene.create_node("a");
  a.add<Recorder>("a");
  Node& child = scene.create_node("child", &a);
  child.add<Recorder>("c");
  scene.flush_created();
  // Taken now because the reference a dangles after run_destroyed(), while an id can still be
  // resolved and then gives null.
  Node::Id id = a.id();
  step(scene);
  journal.clear();
  a.destroy();
  EXPECT_NE(Node::resolve(id), nullptr);
  EXPECT_TRUE(a.is_destroying());
  EXPECT_TRUE(child.is_destroying());
  scene.run_frame();  // a node on its way out gets no more frames
  EXPECT_TRUE(journal.empty());
  scene.run_destroyed();
  EXPECT_EQ(Node::resolve(id), nullptr);
  // The parent's hook comes before the child's.
  std::vector<std::string> want = {"a.destroy", "c.destroy"};
  EXPECT_EQ(journal, want);
  EXPECT_EQ(scene.root_count(), 0u);
}

TEST(SceneHooks, HiddenNodesGetNoFramesAndStartWhenShown) {
  journal.clear();
  Scene scene("s");
  Node& a = scene.create_node("a");
  auto& r = a.add<Recorder>("a");
  // Hiding before the flush does not hold back on_create, but on_start and on_frame wait for
  // show(). The first step therefore adds nothing to the journal.
  a.hide();
  scene.flush_created();
  step(scene);
  EXPECT_EQ(r.frames, 0);
  a.show();
  step(scene);
  EXPECT_EQ(r.frames, 1);
  std::vector<std::string> want = {"a.create", "a.start", "a.frame"};
  EXPECT_EQ(journal, want);
}

class Solo : public SingleInstance<Solo> {};

TEST(SingleInstanceRule, SecondDestroysItsOwnNode) {
  Scene scene("s");
  Node& first = scene.create_node("first");
  Solo& one = first.add<Solo>();
  Node& second = scene.create_node("second");
  second.add<Solo>();
  // The rule takes effect when the components are created: the first claims the instance, the
  // second finds it taken and marks its own node for destruction.
  scene.flush_created();
  EXPECT_EQ(Solo::instance, &one);
  EXPECT_TRUE(second.is_destroying());
  scene.run_destroyed();
  EXPECT_EQ(scene.find("second"), nullptr);
  EXPECT_EQ(Solo::instance, &one);
  // Destroying the owner has to clear the static pointer, which would otherwise dangle beyond this
  // scene.
  first.destroy();
  scene.run_destroyed();
  EXPECT_EQ(Solo::instance, nullptr);
}

TEST(Templates, InstantiateCreatesOnlyWhatItMade) {
  journal.clear();
  Scene scene("s");
  scene.create_node("outer").add<Recorder>("outer");
  Template tpl = [](Scene& s, Node* parent) -> Node& {
    Node& n = s.create_node("copy", parent);
    n.add<Recorder>("copy");
    s.create_node("inner", &n).add<Recorder>("inner");
    return n;
  };
  // instantiate() runs on_create at once for the copy and its inner node. The outer node was
  // pending before the call and stays pending until the flush.
  Node& made = scene.instantiate(tpl);
  std::vector<std::string> want = {"copy.create", "inner.create"};
  EXPECT_EQ(journal, want);
  EXPECT_NE(made.find_in_children<Recorder>(), nullptr);
  scene.flush_created();
  EXPECT_EQ(journal.back(), "outer.create");
}

TEST(FindHelpers, SearchSelfFirstAndIncludeHidden) {
  Scene scene("s");
  Node& root = scene.create_node("root");
  Node& mid = scene.create_node("mid", &root);
  Node& leaf = scene.create_node("leaf", &mid);
  auto& on_leaf = leaf.add<Recorder>("leaf");
  auto& on_root = root.add<Recorder>("root");
  mid.hide();
  // A search starts at the node itself, so root finds its own Recorder before the one on leaf. mid
  // has none: downwards it gets leaf's, upwards root's, although mid is hidden.
  EXPECT_EQ(root.find_in_children<Recorder>(), &on_root);
  EXPECT_EQ(mid.find_in_children<Recorder>(), &on_leaf);
  EXPECT_EQ(leaf.find_in_parents<Recorder>(), &on_leaf);
  EXPECT_EQ(mid.find_in_parents<Recorder>(), &on_root);
  std::vector<Recorder*> shown;
  // The callback does the filtering: leaf was not hidden itself, but it is inactive in the
  // hierarchy because mid above it is.
  scene.each<Recorder>([&](Recorder& r) {
    if (r.node().active_in_hierarchy()) shown.push_back(&r);
  });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], &on_root);
  scene.flush_created();
}

TEST(SceneManagerTest, KeptNodesSurviveASceneChange) {
  journal.clear();
  SceneManager scenes;
  scenes.add_to_build("One", [](Scene& s) {
    Node& keep = s.create_node("keeper");
    keep.add<Recorder>("keeper");
    s.create_node("local").add<Recorder>("local");
    SceneManager::main()->keep(keep);
  });
  scenes.add_to_build("Two", [](Scene& s) { s.create_node("two"); });
  ASSERT_TRUE(scenes.load("One"));
  scenes.run_start();
  journal.clear();
  // Index 1 is "Two", the second scene added. The journal shows that keeper was neither destroyed
  // nor created again by the change.
  ASSERT_TRUE(scenes.load(1));
  EXPECT_EQ(journal, std::vector<std::string>{"local.destroy"});
  EXPECT_NE(scenes.kept().find("keeper"), nullptr);
  EXPECT_EQ(scenes.active()->name(), "Two");
  EXPECT_FALSE(scenes.load("Nope"));
}

TEST(SceneManagerTest, AsyncLoadHoldsAtExactlyPointNine) {
  SceneManager scenes;
  scenes.add_to_build("A", [](Scene& s) { s.create_node("a"); });
  scenes.add_to_build("B", [](Scene& s) { s.create_node("b"); });
  scenes.load(0);
  auto op = scenes.load_async(1);
  ASSERT_TRUE(op);
  op->set_allow_activation(false);
  // With activation held back, further frames must not push the load past 0.9, and A stays active.
  // Once activation is allowed, a single end of frame completes the switch.
  for (int i = 0; i < 20; ++i) scenes.run_end_of_frame();
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->is_done());
  EXPECT_EQ(scenes.active()->name(), "A");
  op->set_allow_activation(true);
  scenes.run_end_of_frame();
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(scenes.active()->name(), "B");
}

}  // namespace
}  // namespace gt
