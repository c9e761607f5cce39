// Each scene lists its colliders, renderers and canvases; walks over the lists and over a
// node's children are guarded against changes made from inside them.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"

namespace gt {
namespace {

// Collider names in the order each() visits them, which the tests treat as the order of the
// scene's list. Asking for the base type brings in boxes and spheres alike.
std::vector<std::string> names_of(const Scene& scene) {
  std::vector<std::string> out;
  scene.each<Collider>([&](Collider& c) { out.push_back(c.node().name()); });
  return out;
}

// take() empties the capture, so this returns the errors logged since the previous take and a
// second call would not repeat them.
std::vector<std::string> errors() {
  std::vector<std::string> out;
  for (const LogEntry& e : Log::capture().take())
    if (e.level == "error") out.push_back(e.text);
  return out;
}

TEST(SceneRegistry, EachSceneListsItsOwnKindsAndDerivedTypesJoinTheirBase) {
  Scene a("a"), b("b");
  a.create_node("box").add<BoxCollider>();
  a.create_node("ball").add<SphereCollider>();
  a.create_node("mesh").add<MeshRenderer>();
  b.create_node("other").add<BoxCollider>();
  // The two colliders come in creation order although their concrete types differ. The mesh node
  // is absent because its renderer is not a Collider.
  EXPECT_EQ(names_of(a), (std::vector<std::string>{"box", "ball"}));
  EXPECT_EQ(names_of(b), std::vector<std::string>{"other"});
  int spheres = 0, renderers = 0;
  a.each<SphereCollider>([&](SphereCollider&) { ++spheres; });
  a.each<MeshRenderer>([&](MeshRenderer&) { ++renderers; });
  EXPECT_EQ(spheres, 1);
  EXPECT_EQ(renderers, 1);
  b.each<MeshRenderer>([&](MeshRenderer&) { ADD_FAILURE() << "a renderer of another scene"; });
  // Scene a has a box at the same place as the one in b, so only the scene argument can decide
  // which node this ray meets.
  auto hit = Physics::raycast(b, {{0.f, 0.f, 10.f}, {0.f, 0.f, -1.f}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->name(), "other") << "a cast in one scene meets only its colliders";
}

TEST(SceneRegistry, AKeptNodeMovesToTheKeptScenesListAndADestroyedOneLeaves) {
  SceneManager scenes;
  // The build callback runs during load(), with the manager reachable through
  // SceneManager::main(), so keep() takes the node out of a scene that is still being built.
  scenes.add_to_build("One", [](Scene& s) {
    s.create_node("local").add<BoxCollider>();
    Node& keeper = s.create_node("keeper");
    keeper.add<BoxCollider>();
    SceneManager::main()->keep(keeper);
  });
  ASSERT_TRUE(scenes.load("One"));
  EXPECT_EQ(names_of(*scenes.active()), std::vector<std::string>{"local"});
  EXPECT_EQ(names_of(scenes.kept()), std::vector<std::string>{"keeper"});
  // The active scene and the kept one both count as loaded.
  ASSERT_EQ(scenes.loaded().size(), 2u);
  // destroy() only marks the node. The end of the frame removes it, and its collider's entry
  // leaves the kept scene's list with it.
  scenes.kept().find("keeper")->destroy();
  scenes.run_end_of_frame();
  EXPECT_TRUE(names_of(scenes.kept()).empty());
}

TEST(SceneRegistry, AWalkSkipsWhatIsAddedOrRemovedFromInsideIt) {
  Scene scene("s");
  Node& first = scene.create_node("first");
  first.add<BoxCollider>();
  Node& second = scene.create_node("second");
  second.add<BoxCollider>();
  // Drops anything logged so far, so that errors() below reports only what the walk caused.
  Log::capture().take();
  std::vector<std::string> seen;
  scene.each<Collider>([&](Collider& c) {
    seen.push_back(c.node().name());
    // While on its first entry, the walk has its list changed in both directions: a collider is
    // appended and the next one due is destroyed. Only "first" may be seen: the new entry waits
    // for a later walk, and the dead one must not reach the callback as a dangling reference.
    if (&c.node() == &first) {
      scene.create_node("added").add<BoxCollider>();
      second.destroy();
      scene.run_destroyed();  // destruction from inside a walk: the entry is skipped
    }
  });
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
  const auto logged = errors();
  ASSERT_FALSE(logged.empty());
  // The destruction inside the walk was carried out, yet it left an error, and the text has to
  // name Node::destroy().
  EXPECT_NE(logged[0].find("Node::destroy()"), std::string::npos) << logged[0];
  EXPECT_EQ(names_of(scene), (std::vector<std::string>{"first", "added"})) << "the next walk sees the new one";
}

TEST(SceneRegistry, CanvasesOfSeveralScenesGoInDrawOrder) {
  Scene a("a"), b("b");
  a.create_node("a-top").add<Canvas>().set_sort_order(100);
  a.create_node("a-base").add<Canvas>();
  b.create_node("b-base").add<Canvas>();
  b.create_node("b-middle").add<Canvas>().set_sort_order(10);
  std::array<Scene*, 2> both = {&a, &b};
  std::vector<std::string> up, down;
  // Sort order counts before scene: the two canvases with no order set come first, then 10, then
  // 100. Those two tie and follow the order of the array, a before b. Passing true gives the exact
  // reverse, ties included, so b-base then precedes a-base.
  Canvas::each_in_order(both, false, [&](Canvas& c) { up.push_back(c.node().name()); });
  Canvas::each_in_order(both, true, [&](Canvas& c) { down.push_back(c.node().name()); });
  EXPECT_EQ(up, (std::vector<std::string>{"a-base", "b-base", "b-middle", "a-top"}));
  EXPECT_EQ(down, (std::vector<std::string>{"a-top", "b-middle", "b-base", "a-base"}));
}

TEST(NodeWalk, MovingAChildOfANodeBeingWalkedIsRefusedWithTheAlternative) {
  Scene scene("s");
  Node& row = scene.create_node("row");
  Node& tube = scene.create_node("tube", &row);
  Node& elsewhere = scene.create_node("elsewhere");
  Log::capture().take();
  {
    // The guard lasts as long as this object, so the inner block marks the extent of the walk.
    // Each of the three calls would change row's child list, by removing tube, reordering it or
    // adding elsewhere, and each is refused with one error of its own.
    Node::Walk walk(row);
    tube.set_parent(&elsewhere);
    tube.set_sibling_index(0);
    elsewhere.set_parent(&row);
  }
  EXPECT_EQ(tube.parent(), &row);
  EXPECT_EQ(elsewhere.parent(), nullptr);
  const auto logged = errors();
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_NE(logged[0].find("after the walk"), std::string::npos) << logged[0];
  tube.set_parent(&elsewhere);
  EXPECT_EQ(tube.parent(), &elsewhere) << "allowed once the walk is over";
}

}  // namespace
}  // namespace gt
