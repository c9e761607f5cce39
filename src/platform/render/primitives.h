#pragma once
// Procedural meshes of the game's shapes. Every builder returns a fresh mesh (y up, front faces
// counter-clockwise, outward normals, uv.y = height fraction of the shape). Each triangle costs
// on software renderers, so the defaults are as coarse as still looks round.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace gt {

/// An open glass tube standing on y = 0 with a rounded (hemispherical) bottom, a glass wall of
/// `wall` thickness and a rounded lip at y = `height`. Sizes in world units; the tessellation
/// defaults look round for a tube up to about 150 px wide.
struct TubeShape {
  float radius = 0.5f;
  float height = 3.f;
  float wall = 0.04f;
  int segments = 24;
  int bottom_rings = 5;
};

/// A closed body of water that fills a tube from its bottom up to `height`, flat on top.
struct WaterShape {
  float radius = 0.45f;
  float height = 1.f;
  int segments = 24;
  int bottom_rings = 5;
};

/// An open vessel of revolution (flask, bottle, beaker): `outline` is its outer surface in
/// the (radius, height) half-plane, from the bottom centre (radius 0) up to the rim. The
/// inside runs `wall` within it, and a rounded lip joins the two at the rim, so uv.y passes 1
/// on the lip as on a tube.
struct VesselShape {
  std::vector<glm::vec2> outline;
  float wall = 0.02f;
  /// Height of the inner floor: above `wall`, a thick glass base.
  float floor = 0.f;
  int segments = 24;
};

/// A UV sphere centred on the origin. `segments` around, `rings` from pole to pole (clamped
/// to at least 3 and 2). The defaults keep the outline within half a pixel of a true circle
/// up to about 120 px across; every triangle costs on software renderers.
std::shared_ptr<Mesh> make_sphere(float radius = 0.5f, int segments = 24, int rings = 14);
std::shared_ptr<Mesh> make_tube(const TubeShape& shape = {});
/// An outline of fewer than two points gives an empty mesh.
std::shared_ptr<Mesh> make_vessel(const VesselShape& shape);
/// A UV ellipsoid with half extents `radii`, centred on the origin.
std::shared_ptr<Mesh> make_ellipsoid(glm::vec3 radii, int segments = 24, int rings = 14);
/// A cube with rounded edges (a superellipsoid of exponent `roundness`, 2 = sphere, higher =
/// squarer) of half size `half`, centred on the origin.
std::shared_ptr<Mesh> make_rounded_cube(float half, float roundness = 5.f, int segments = 24,
                                        int rings = 14);
/// A cut gem of `facets` sides, flat-shaded so every facet catches the light on its own:
/// a pointed pavilion below, a flat table on top, `radius` at the girdle, centred on the origin.
std::shared_ptr<Mesh> make_gem(float radius = 0.5f, int facets = 8);
std::shared_ptr<Mesh> make_water(const WaterShape& shape = {});
/// A capsule along y centred on the origin: a cylinder of `length` between two hemispheres of
/// `radius` (total height length + 2 radius). For limbs and fingers of figures made of parts.
std::shared_ptr<Mesh> make_capsule(float radius = 0.5f, float length = 1.f, int segments = 16,
                                   int rings = 8);
/// A closed cone or frustum standing on y = 0: `bottom_radius` at the base, `top_radius` at
/// y = `height` (0 makes a point), with flat caps and a sharp rim.
std::shared_ptr<Mesh> make_cone(float bottom_radius = 0.5f, float top_radius = 0.f,
                                float height = 1.f, int segments = 20);
/// A part of a combined mesh: a mesh placed by a matrix.
struct MeshPart {
  std::shared_ptr<Mesh> mesh;
  glm::mat4 transform{1.f};
};
/// One mesh made of several placed parts (one draw for a figure of one material).
std::shared_ptr<Mesh> combine_meshes(std::string name, std::span<const MeshPart> parts);
/// A rectangle in the xy plane centred on the origin, facing +z.
std::shared_ptr<Mesh> make_quad(float width = 1.f, float height = 1.f);
/// A grid covering clip space (-1..1 in x and y, uv 0..1, facing +z): the backdrop the
/// renderer draws behind everything.
std::shared_ptr<Mesh> make_background();

}  // namespace gt
