/*
 * Checks what a material reports about itself and how mesh renderers use materials and meshes.
 * Materials are held by shared pointer, so a colour change shows in both renderers holding the
 * same one, while giving one renderer a new material leaves the other alone. World bounds are
 * checked through a parent and child transform, with and without a mesh.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace gt {
namespace {

TEST(Material, TransparencyFollowsKindAndUnlitAlpha) {
  struct Case {
    MaterialKind kind;
    float alpha;
    bool transparent;
  };
  // Alpha decides only for Unlit: at 0.5 an Unlit material is transparent while a Lit one stays
  // opaque, and Glass and Water are transparent even at 1.
  for (Case c : {Case{MaterialKind::Lit, 1.f, false}, Case{MaterialKind::Lit, 0.5f, false},
                 Case{MaterialKind::Glass, 1.f, true}, Case{MaterialKind::Water, 1.f, true},
                 Case{MaterialKind::Unlit, 1.f, false}, Case{MaterialKind::Unlit, 0.5f, true}}) {
    Material m({.name = "m", .kind = c.kind, .color = {1.f, 1.f, 1.f, c.alpha}});
    EXPECT_EQ(m.is_transparent(), c.transparent)
        << static_cast<int>(c.kind) << " alpha " << c.alpha;
  }
  // Glossiness is capped at 1, so 3 reads back as 1.
  Material g({.glossiness = 3.f});
  EXPECT_EQ(g.glossiness(), 1.f);
}

TEST(MeshRenderer, SharedMaterialChangeReachesEveryRenderer) {
  Scene scene("s");
  auto water = Material::create({.name = "water", .kind = MaterialKind::Water});
  auto mesh = make_water();
  auto& a = scene.create_node("a").add<MeshRenderer>(mesh, water);
  auto& b = scene.create_node("b").add<MeshRenderer>(mesh, water);
  water->set_color({0.1f, 0.5f, 0.9f, 0.6f});
  EXPECT_EQ(a.material()->color(), b.material()->color());
  EXPECT_EQ(b.material()->color(), glm::vec4(0.1f, 0.5f, 0.9f, 0.6f));
  b.set_material(Material::create({.name = "other"}));
  EXPECT_EQ(a.material(), water);
  EXPECT_EQ(b.material()->name(), "other");
}

TEST(MeshRenderer, WorldBoundsFollowTheNodeChain) {
  Scene scene("s");
  Node& parent = scene.create_node("p");
  parent.transform().set_local_position({10.f, 0.f, 0.f});
  parent.transform().set_local_scale(glm::vec3(2.f));
  Node& child = scene.create_node("c", &parent);
  child.transform().set_local_position({0.f, 1.f, 0.f});
  auto& r = child.add<MeshRenderer>(make_sphere(0.5f), nullptr);
  // The parent's scale doubles the radius 0.5 to 1 and the child's offset 1 to 2, so y runs from 1
  // to 3 and x from 9 to 11.
  Bounds b = r.world_bounds();
  EXPECT_NEAR(b.min.x, 9.f, 1e-4f);
  EXPECT_NEAR(b.max.x, 11.f, 1e-4f);
  EXPECT_NEAR(b.min.y, 1.f, 1e-4f);
  EXPECT_NEAR(b.max.y, 3.f, 1e-4f);

  r.set_mesh(nullptr);
  // Without a mesh the bounds shrink to a point at the node's world position, not at the origin.
  b = r.world_bounds();
  EXPECT_EQ(b.min, glm::vec3(10.f, 2.f, 0.f));
  EXPECT_EQ(b.size(), glm::vec3(0.f));
}

}  // namespace
}  // namespace gt
