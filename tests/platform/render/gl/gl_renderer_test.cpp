/*
 * Renders small scenes into a hidden window with the real GL renderer and judges the result by
 * reading pixels back and by the renderer's counters. Window and renderer are created once and
 * shared by the suite, while each test gets its own scene with a camera at z = 10 looking at the
 * origin. A test adds nodes, calls draw(), then samples the framebuffer at projected world
 * positions. Colours are compared with wide tolerances or against a neighbouring pixel, since
 * lighting and the gradient backdrop change the exact values. The layer test goes below the
 * renderer and works on FrameCache objects and GL framebuffers directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include <stb/stb_image.h>

#include "platform/app/window/screenshot.h"
#include "platform/app/window/window.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/backdrop.h"
#include "platform/render/camera.h"
#include "platform/render/damage_region.h"
#include "platform/render/gl/frame_cache.h"
#include "platform/render/gl/gl_readback.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_shader.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/palette.h"
#include "platform/render/particle_effect.h"
#include "platform/render/primitives.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

// SDL's D-Bus connection keeps a buffer that libdbus never frees; it is not ours to fix. With
// the context still current at exit (see below), llvmpipe also loses one block of a frame
// flushed in two parts (about 250 KB, the same after 1 or 50 frames); only allocations made
// inside Mesa match it.
extern "C" const char* __lsan_default_suppressions();
// The leak checker looks this function up by its C name, hence extern "C". Each "leak:" line is
// matched against the modules and functions in an allocation's stack.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:swrast_dri.so\n";
}

namespace gt {
namespace {

constexpr glm::ivec2 kScreen{360, 640};
const glm::vec4 kClear{1.f, 0.f, 1.f, 1.f};  // a colour nothing else draws

// The weights add up to 1000, so the result stays within 0 (black) and 255 (white) in whole
// numbers.
int luma(glm::u8vec4 p) { return (p.r * 299 + p.g * 587 + p.b * 114) / 1000; }
// Scales the 0..1 colour to the pixel's 0..255 first, so limits such as 60 are in steps of 8-bit
// colour; black to white is about 441.
float distance(glm::u8vec4 p, glm::vec3 c) {
  return glm::distance(glm::vec3(p.r, p.g, p.b), c * 255.f);
}

// One hidden window for the whole suite; the renderer lives inside it. The window stays open
// until the process ends: unloading Mesa's driver leaves allocations behind that the leak
// checker cannot trace to a module, and would bury any leak of ours.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // release() gives up ownership on purpose: nothing deletes the window, in line with the note
    // above the class.
    window_ = Window::open({.title = "render test", .size = kScreen, .hidden = true, .vsync = false},
                           &error).release();
    // Not an error here: with window_ null, SetUp skips each test, so a machine without a display
    // reports skips and not failures.
    if (!window_) return;
    renderer_ = new GlRenderer();
    // The result is only stored, and SetUp asserts it, so a failed init is reported by each test
    // together with its message.
    init_ok_ = renderer_->init(&init_error_);
  }
  static void TearDownTestSuite() {
    // Must happen while the window still exists, as the renderer's GL objects belong to its
    // context. Deleting a null renderer, when no window opened, does nothing.
    delete renderer_;
    renderer_ = nullptr;
#ifdef __SANITIZE_ADDRESS__
    // The leak check runs here, while every thread of SDL and Mesa is settled: at exit their
    // teardown raced the checker's stop of threads, which then crashed now and then.
    __lsan_do_leak_check();
#endif
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no display can be opened here";
    ASSERT_TRUE(init_ok_) << init_error_;
    // The pixel positions used below assume one drawable pixel for each screen unit; a scaled
    // window would move every sample.
    ASSERT_EQ(window_->drawable_size(), kScreen);
    // Screen and Time are global, so a value left by another test would otherwise change the
    // projection or the animation here.
    Screen::set_size(kScreen);
    Time::reset();
    Node& cam = scene_.create_node("Main Camera");
    cam.transform().set_position({0.f, 0.f, 10.f});
    camera_ = &cam.add<Camera>();
    camera_->set_field_of_view(45.f);
    camera_->set_clear_color(kClear);
  }

  // Puts a mesh on a node of its own. Names may repeat, and passing the same mesh pointer several
  // times is what lets the renderer group the draws. The returned reference belongs to the node
  // and ends with it.
  MeshRenderer& add(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                    glm::vec3 at) {
    Node& n = scene_.create_node(name);
    n.transform().set_position(at);
    return n.add<MeshRenderer>(std::move(mesh), std::move(mat));
  }
  void draw() {
    // Has to come before the render, so that nodes a test has just added take part in the frame.
    scene_.flush_created();
    Scene* list[] = {&scene_};
    renderer_->render(list, kScreen);
  }
  // Projects the point with the test's camera and reads the pixel it falls in, with the fraction
  // cut off. Screen rows count from the top and GL rows from the bottom, which is why read_pixel
  // is given the height. The value is that of the last draw().
  glm::u8vec4 pixel_at(glm::vec3 world) const {
    glm::vec3 s = camera_->world_to_screen_point(world, Screen::size());
    return read_pixel({static_cast<int>(s.x), static_cast<int>(s.y)}, kScreen.y);
  }

  // Shared by the suite, so counters that add up and cached meshes carry over from one test to the
  // next. Tests compare those with an earlier reading or use a lower bound.
  static inline Window* window_ = nullptr;
  static inline GlRenderer* renderer_ = nullptr;
  static inline bool init_ok_ = false;
  static inline std::string init_error_;
  Scene scene_{"render"};
  Camera* camera_ = nullptr;
};

TEST_F(GlRendererTest, LitSpheresShowTheirOwnColoursOverAGradientBackdrop) {
  auto palette = ball_palette();
  // One mesh object for all four balls; with a mesh each they could not share the single draw call
  // expected below.
  auto sphere = make_sphere(0.4f);
  const glm::vec3 at[4] = {{-1.5f, 2.f, 0.f}, {-0.5f, 2.f, 0.f}, {0.5f, 2.f, 0.f}, {1.5f, 2.f, 0.f}};
  for (int i = 0; i < 4; ++i)
    add("ball", sphere,
        Material::create({.name = std::string(palette[i].name), .color = palette[i].color,
                          .glossiness = 0.8f}),
        at[i]);
  draw();

  const glm::u8vec4 top = read_pixel({5, 5}, kScreen.y);
  // Row 634 of 0..639 is five from the bottom, the mirror of the top sample. Both lie in a corner
  // that no ball reaches.
  const glm::u8vec4 bottom = read_pixel({5, kScreen.y - 6}, kScreen.y);
  for (glm::u8vec4 p : {top, bottom})
    EXPECT_GT(distance(p, glm::vec3(kClear)), 100.f) << "the clear colour shows through";
  EXPECT_GT(luma(top), luma(bottom) + 30) << "light at the top, dark at the bottom";

  for (int i = 0; i < 4; ++i) {
    // Samples the middle of the ball. Shading shifts the colour, so the loop below asks for the
    // nearest palette colour before the distance limit of 60 is applied.
    glm::u8vec4 p = pixel_at(at[i]);
    // The nearest of the four ball colours and the backdrop must be the ball's own colour.
    float own = distance(p, glm::vec3(palette[i].color));
    for (int j = 0; j < 4; ++j) {
      if (j != i) {
        EXPECT_LT(own, distance(p, glm::vec3(palette[j].color))) << palette[i].name;
      }
    }
    EXPECT_LT(own, 60.f) << palette[i].name << " shaded too far from its colour";
    // Also compares with the backdrop, so a ball that was not drawn cannot pass on a lucky
    // background colour.
    EXPECT_GT(glm::distance(glm::vec3(p), glm::vec3(top)), 60.f);
  }
  EXPECT_EQ(renderer_->stats().meshes_drawn, 4);
  EXPECT_EQ(renderer_->stats().draw_calls, 2) << "one call for the four balls of one mesh, one for the backdrop";
}

// Most surface programs are built by the first frame that draws with them; such a frame must
// already draw them in place, with the frame's camera and light. The game hands the shader
// compiler's state back once the screen is still, so such programs are often compiled after it
// went: here too.
TEST_F(GlRendererTest, EverySurfaceKindIsDrawnInPlaceInTheFrameThatFirstUsesIt) {
  // Called before the first draw, so programs still unbuilt have to be compiled after the
  // compiler's state was given back.
  release_shader_compiler();
  const MaterialKind kinds[] = {MaterialKind::Lit,    MaterialKind::Metal, MaterialKind::Marble,
                                MaterialKind::Face,   MaterialKind::Glow,  MaterialKind::Unlit};
  auto sphere = make_sphere(0.3f);
  std::vector<glm::vec3> at;
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    // Six balls from x = -1.875 to 1.875 in steps of 0.75. With a diameter of 0.6 a gap of 0.15
    // stays between neighbours, so each sample belongs to one kind.
    at.push_back({-1.875f + 0.75f * static_cast<float>(i), 0.f, 0.f});
    add("ball", sphere, Material::create({.kind = kinds[i], .color = {0.9f, 0.1f, 0.1f, 1.f}}), at.back());
  }
  draw();
  // A lower bound, because programs built for earlier tests and for the backdrop may be counted
  // too.
  EXPECT_GE(renderer_->programs_built(), static_cast<int>(std::size(kinds)));
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(testing::Message() << "material kind " << static_cast<int>(kinds[i]));
    const glm::u8vec4 ball = pixel_at(at[i]);
    // 0.7 above the centre is clear of the 0.3 radius, so this sample shows the backdrop.
    const glm::u8vec4 beside = pixel_at(at[i] + glm::vec3(0.f, 0.7f, 0.f));
    // All six kinds use the same red, and each must still look red after its own shading; a
    // program drawing with unset inputs would hardly pass.
    EXPECT_GT(ball.r, ball.g + 30);
    EXPECT_GT(ball.r, ball.b + 30);
    EXPECT_GT(glm::distance(glm::vec3(ball), glm::vec3(beside)), 40.f) << "the backdrop shows where the ball is";
  }
  EXPECT_EQ(renderer_->stats().meshes_drawn, static_cast<int>(std::size(kinds)));
}

TEST_F(GlRendererTest, GlassTubeShowsItsRimWaterTintAndTheBallInside) {
  const glm::vec3 base{0.f, -3.5f, 0.f};
  add("tube", make_tube({.radius = 0.5f, .height = 3.f, .wall = 0.04f}),
      Material::create({.name = "glass", .kind = MaterialKind::Glass,
                        .color = {0.9f, 0.95f, 1.f, 0.4f}, .glossiness = 0.9f}),
      base);
  const glm::vec3 water_colour{0.1f, 0.85f, 0.75f};
  // Radius 0.455 fits just inside the inner wall at 0.5 - 0.04 = 0.46, so the two surfaces do not
  // cut through each other.
  add("water", make_water({.radius = 0.455f, .height = 1.2f}),
      Material::create({.name = "water", .kind = MaterialKind::Water,
                        .color = glm::vec4(water_colour, 0.55f)}),
      base);
  const glm::vec4 red = ball_palette()[0].color;
  // The centre is 0.43 above the base: a radius of 0.38 plus a gap of 0.05. The top of the ball is
  // therefore at 0.81, under the water surface at 1.2.
  const glm::vec3 ball_at = base + glm::vec3(0.f, 0.05f + 0.38f, 0.f);
  add("ball", make_sphere(0.38f), Material::create({.name = "red", .color = red}), ball_at);
  draw();

  // 1.8 above the base is over the water (1.2) and below the rim of the tube (3.0). The samples
  // share one row, since the backdrop changes with height.
  const float y = base.y + 1.8f;  // glass only, no water
  const glm::u8vec4 outside = pixel_at({1.3f, y, 0.f});
  const glm::u8vec4 face_on = pixel_at({0.f, y, 0.f});
  // x = 0.47 falls within the wall, which runs from 0.46 to 0.5, where the glass is seen almost
  // edge-on.
  const glm::u8vec4 edge = pixel_at({0.47f, y, 0.f});
  EXPECT_LT(glm::distance(glm::vec3(face_on), glm::vec3(outside)), 60.f) << "glass is clear face-on";
  EXPECT_GT(luma(edge), luma(outside) + 25) << "the wall lights up towards the silhouette";

  // 1.1 lies between the top of the ball at 0.81 and the water surface at 1.2.
  const float wy = base.y + 1.1f;  // in the water above the ball
  const glm::u8vec4 water = pixel_at({0.f, wy, 0.f});
  const glm::u8vec4 beside = pixel_at({1.3f, wy, 0.f});
  // Compares with the same row outside the tube: the water has to pull the colour at least 40
  // steps closer to its own, whatever the backdrop is there.
  EXPECT_LT(distance(water, water_colour), distance(beside, water_colour) - 40.f)
      << "the water tints what is behind it";

  const glm::u8vec4 ball = pixel_at(ball_at);
  EXPECT_GT(ball.r, ball.g + 60) << "the red ball reads red through glass and water";
  EXPECT_GT(ball.r, ball.b + 40);
}

TEST_F(GlRendererTest, DynamicMeshIsUploadedAgainOnlyWhenItChanges) {
  // A copy of the sphere, so the positions changed below belong to a mesh this test alone holds.
  auto mesh = std::make_shared<Mesh>(*make_sphere(0.5f));
  mesh->set_dynamic(true);
  MeshRenderer& r = add("wobbly", mesh, Material::create({.color = {0.1f, 0.2f, 0.9f, 1.f}}),
                        glm::vec3(0.f));
  draw();
  // Taken at half height, the row of the ball's centre, so it can stand for the backdrop behind
  // the ball once the ball has moved.
  const glm::u8vec4 backdrop = read_pixel({5, kScreen.y / 2}, kScreen.y);
  // Read after the first frame, so the first upload is already included and only later ones make a
  // difference.
  const auto uploads = renderer_->mesh_cache().upload_count();
  draw();
  EXPECT_EQ(renderer_->mesh_cache().upload_count(), uploads) << "unchanged mesh re-uploaded";
  EXPECT_GT(pixel_at({0.f, 0.f, 0.f}).b, 150);

  std::vector<glm::vec3> pos;
  mesh->copy_positions(pos);
  // A shift of 1.5 is more than the diameter of 1.0, so the old centre is left free and the new
  // one is fully covered.
  for (auto& p : pos) p.x += 1.5f;
  mesh->set_positions(pos);
  draw();
  // Exactly one more: the change is noticed without the test asking for an upload, and it is not
  // sent twice.
  EXPECT_EQ(renderer_->mesh_cache().upload_count(), uploads + 1);
  EXPECT_LT(glm::distance(glm::vec3(pixel_at({0.f, 0.f, 0.f})), glm::vec3(backdrop)), 30.f)
      << "old place shows the backdrop";
  EXPECT_GT(pixel_at({1.5f, 0.f, 0.f}).b, 150) << "new vertices drawn";

  r.node().hide();
  draw();
  EXPECT_EQ(renderer_->stats().meshes_drawn, 0) << "hidden nodes are not drawn";
}

TEST_F(GlRendererTest, BuffersOfDestroyedMeshesAreReleased) {
  // The mesh is handed straight over and not kept here. A pointer held by the test would keep it
  // alive, and its buffers with it.
  MeshRenderer& r = add("temp", make_sphere(0.2f, 8, 4), Material::create({}), glm::vec3(0.f));
  draw();
  const std::size_t with = renderer_->mesh_cache().size();
  r.node().destroy();
  scene_.run_destroyed();  // the node, its renderer and the last owner of the mesh go
  // The buffers need not go in the very next frame; the test only asks that they are gone after
  // 130 more.
  for (int i = 0; i < 130; ++i) draw();
  EXPECT_EQ(renderer_->mesh_cache().size(), with - 1);
}

TEST_F(GlRendererTest, AWorkingCopyIsDrawnInPlaceOfTheSharedMeshAndOnItsOwn) {
  auto sphere = make_sphere(0.4f);
  auto blue = Material::create({.color = {0.1f, 0.2f, 0.9f, 1.f}});
  MeshRenderer* balls[3];
  // Centres at -1.5, 0 and 1.5 with one mesh and one material, the condition for sharing a call.
  for (int i = 0; i < 3; ++i) balls[i] = &add("ball", sphere, blue, {-1.5f + 1.5f * static_cast<float>(i), 0.f, 0.f});
  draw();
  EXPECT_EQ(renderer_->stats().draw_calls, 2) << "three balls of one mesh in one call, and the backdrop";

  // The middle ball's own copy, moved up: drawn instead of the shared mesh, in a call of its own.
  auto copy = std::make_shared<Mesh>(*sphere);
  std::vector<glm::vec3> pos;
  copy->copy_positions(pos);
  // The vertices move and the node does not, so the copy appears at y = 1.2 while the node stays
  // at the origin.
  for (auto& p : pos) p.y += 1.2f;
  copy->set_positions(pos);
  balls[1]->set_working_mesh(copy);
  draw();
  // One call for the two balls still on the shared mesh, one for the copy, one for the backdrop.
  EXPECT_EQ(renderer_->stats().draw_calls, 3);
  EXPECT_EQ(renderer_->stats().meshes_drawn, 3);
  EXPECT_GT(pixel_at({0.f, 1.2f, 0.f}).b, 150) << "the copy is drawn";
  // x = 0.75 is in the gap between the balls, whose edges are at 0.4 and 1.1, and in the same row
  // as the spot it is compared with.
  const glm::vec3 between_balls = glm::vec3(pixel_at({0.75f, 0.f, 0.f}));
  EXPECT_LT(glm::distance(glm::vec3(pixel_at({0.f, 0.f, 0.f})), between_balls), 30.f)
      << "the shared mesh is not: the backdrop shows where it stood";
  // The bounds follow the copy: 1.2 plus the radius 0.4 is 1.6. Bounds of the shared mesh would
  // end at 0.4.
  EXPECT_EQ(balls[1]->world_bounds().max.y, 1.6f);

  // Null takes the copy away again, and the ball returns to the shared mesh and its call.
  balls[1]->set_working_mesh(nullptr);
  draw();
  EXPECT_EQ(renderer_->stats().draw_calls, 2) << "back in the shared call";
}

TEST_F(GlRendererTest, TransparentSurfacesBlendBackToFront) {
  // Two half-transparent unlit quads: the nearer one must end up on top whatever the order
  // of the nodes.
  auto quad = make_quad(2.f, 2.f);
  // The nearer quad is added first, the wrong order for blending, so drawing in node order would
  // fail. At opacity 0.6 the last one drawn weighs 0.6 and the one beneath 0.6 * 0.4 = 0.24.
  add("near", quad, Material::create({.kind = MaterialKind::Unlit, .color = {1.f, 0.f, 0.f, 0.6f}}),
      {0.f, 0.f, 1.f});
  add("far", quad, Material::create({.kind = MaterialKind::Unlit, .color = {0.f, 0.f, 1.f, 0.6f}}),
      {0.f, 0.f, 0.f});
  draw();
  glm::u8vec4 p = pixel_at({0.f, 0.f, 1.f});
  EXPECT_GT(p.r, p.b + 40) << "red (near) drawn last over blue (far)";
  EXPECT_EQ(renderer_->stats().draw_calls, 2) << "both quads in one call, beside the backdrop";
}

TEST_F(GlRendererTest, ATintedBackdropLooksLikeASheetOfWaterBlendedOverIt) {
  Backdrop& backdrop = scene_.create_node("Backdrop").add<Backdrop>(glm::vec3(0.2f, 0.3f, 0.6f),
                                                                      glm::vec3(0.05f, 0.05f, 0.2f));
  auto water = Material::create({.kind = MaterialKind::Unlit, .color = {0.1f, 0.9f, 0.6f, 0.35f}});
  const glm::vec3 ball_at{0.f, 0.f, 0.f};
  add("ball", make_sphere(0.5f), Material::create({.color = {0.9f, 0.1f, 0.1f, 1.f}}), ball_at);
  // The quad stands at z = -5, behind the ball and in front of the backdrop, and at 60 units wide
  // it fills the view. This frame is the reference for the tint.
  MeshRenderer& sheet = add("sheet", make_quad(60.f, 60.f), water, {0.f, 0.f, -5.f});
  draw();
  // All three are more than the ball's radius of 0.5 away from it and at different heights, so the
  // match has to hold along the gradient.
  const glm::vec3 spots[] = {{-2.f, 2.f, 0.f}, {2.f, -2.5f, 0.f}, {0.f, 1.5f, 0.f}};
  glm::u8vec4 with_sheet[3];
  for (int i = 0; i < 3; ++i) with_sheet[i] = pixel_at(spots[i]);
  const glm::u8vec4 ball_with_sheet = pixel_at(ball_at);

  // Hidden first, or the water would be blended twice, once as the sheet and once as the tint.
  sheet.node().hide();
  backdrop.set_tint(water);
  draw();
  // A difference of 6 is allowed here because the two ways may round differently; the ball, which
  // the tint must not touch, gets 3.
  for (int i = 0; i < 3; ++i)
    EXPECT_LT(glm::distance(glm::vec3(pixel_at(spots[i])), glm::vec3(with_sheet[i])), 6.f) << i;
  EXPECT_LT(glm::distance(glm::vec3(pixel_at(ball_at)), glm::vec3(ball_with_sheet)), 3.f)
      << "what stands in front of the water is not tinted";
  EXPECT_EQ(renderer_->stats().draw_calls, 2) << "the ball and the backdrop: the tint takes no pass";

  backdrop.set_tint(nullptr);
  draw();
  EXPECT_GT(glm::distance(glm::vec3(pixel_at(spots[0])), glm::vec3(with_sheet[0])), 15.f)
      << "without the tint the backdrop shows its own colours";
}

TEST_F(GlRendererTest, ParticlesAreDrawnAndScreenshotsMatchTheFramebuffer) {
  // Black and behind the sparks, so the light measured at the centre can come only from them.
  add("dark", make_quad(3.f, 3.f),
      Material::create({.kind = MaterialKind::Unlit, .color = {0.f, 0.f, 0.f, 1.f}}),
      {0.f, 0.f, -1.f});
  Node& fx_node = scene_.create_node("sparks");
  // No speed and no gravity: the 40 sparks stay at the node, right where the centre pixel is read.
  auto& fx = fx_node.add<ParticleEffect>(ParticleDef{
      .style = ParticleStyle::Sparks, .burst = 40, .speed_min = 0.f, .speed_max = 0.f,
      .gravity = 0.f, .size = 0.4f, .colors = {{1.f, 0.8f, 0.2f, 1.f}}});
  draw();
  // Still black, so an effect that has not been played draws nothing.
  EXPECT_EQ(luma(pixel_at({0.f, 0.f, 0.f})), 0);
  fx.play();
  draw();
  EXPECT_EQ(renderer_->stats().particles_drawn, 40);
  glm::u8vec4 lit = pixel_at({0.f, 0.f, 0.f});
  EXPECT_GT(luma(lit), 100) << "sparks glow over the dark quad";

  const std::string path = std::string(GT_BINARY_DIR) + "/render_test_shot.png";
  // Saves what the last draw() left in the framebuffer, so lit and the file must agree exactly.
  ASSERT_TRUE(save_screenshot(path, kScreen));
  int w = 0, h = 0, n = 0;
  // Asks for three channels whatever the file holds, which fixes the step of 3 bytes a pixel used
  // below.
  unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(w, kScreen.x);
  EXPECT_EQ(h, kScreen.y);
  glm::vec3 s = camera_->world_to_screen_point({0.f, 0.f, 0.f}, Screen::size());
  // Row times width plus column, times 3 bytes. stb_image gives the top row first, so the screen
  // position can be used without flipping it.
  const unsigned char* px = img + (static_cast<int>(s.y) * w + static_cast<int>(s.x)) * 3;
  EXPECT_EQ(glm::ivec3(px[0], px[1], px[2]), glm::ivec3(lit.r, lit.g, lit.b)) << "row order";
  stbi_image_free(img);
  std::remove(path.c_str());
  EXPECT_FALSE(save_screenshot("/nonexistent-dir/shot.png", kScreen));
}

// The window's picture layer copies with the board layer's program and, while balls move over
// it, draws into the board layer's depth and stencil: each still shows its own picture, and a
// layer of another size gets a depth buffer of its own.
TEST_F(GlRendererTest, LayersOfOneSizeShareTheirDepthBufferAndEachCopiesItsOwnPicture) {
  // Gives the GL name of the depth buffer attached to the bound framebuffer, or 0 for none. Equal
  // names mean that two layers share one buffer.
  auto depth_of_bound = [] {
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &name);
    return name;
  };
  auto fill_bound = [](glm::vec4 c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  // Leaves the window's framebuffer bound when it returns, and the copy from the board further
  // down relies on that.
  auto window_pixel = [] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return read_pixel(kScreen / 2, kScreen.y);
  };
  {
    // The block ends both layers before the final error check. picture is declared second and so
    // destroyed first, while the board it points to still exists.
    FrameCache board;
    FrameCache picture(false, &board);
    bool fresh = false;
    ASSERT_TRUE(board.bind(kScreen, fresh));
    const GLint board_depth = depth_of_bound();
    EXPECT_NE(board_depth, 0);
    fill_bound({1.f, 0.f, 0.f, 1.f});
    ASSERT_TRUE(picture.bind(kScreen, fresh));
    EXPECT_EQ(depth_of_bound(), 0) << "the picture layer has no depth until something moves over the board";
    fill_bound({0.f, 1.f, 0.f, 1.f});
    ASSERT_TRUE(picture.add_depth_stencil());
    // Bound again, since depth_of_bound() asks whichever framebuffer is bound at that moment.
    EXPECT_TRUE(picture.bind(kScreen, fresh));
    EXPECT_EQ(depth_of_bound(), board_depth);

    // The layers were filled with different colours, red for the board and green for the picture,
    // so a copy taken from the wrong texture is seen at once.
    picture.show();
    EXPECT_EQ(window_pixel(), glm::u8vec4(0, 255, 0, 255));
    DamageRegion all;
    all.reset(kScreen);
    all.add_whole();
    // Draws into the framebuffer that is bound, here the window, as window_pixel() has just left
    // it. The region covers the whole screen, so the green is replaced everywhere.
    board.copy_into_bound(all);
    EXPECT_EQ(window_pixel(), glm::u8vec4(255, 0, 0, 255));

    // Another size: a depth buffer of its own, the board's left as it was.
    const glm::ivec2 small = kScreen / 2;
    // The new size makes the picture layer start over: fresh turns true, and the shared depth
    // buffer no longer fits because attachments have to match the layer.
    ASSERT_TRUE(picture.bind(small, fresh));
    EXPECT_TRUE(fresh);
    ASSERT_TRUE(picture.add_depth_stencil());
    ASSERT_TRUE(picture.bind(small, fresh));
    const GLint own = depth_of_bound();
    EXPECT_NE(own, 0);
    EXPECT_NE(own, board_depth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    ASSERT_TRUE(board.bind(kScreen, fresh));
    // Nothing happened to the board, so its content still counts as valid and its depth buffer
    // keeps its name.
    EXPECT_FALSE(fresh);
    EXPECT_EQ(depth_of_bound(), board_depth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL keeps an error flag until it is read, so this one check covers the calls made above.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlRendererTest, ASecondWindowOpensAndClosesBesideTheFirst) {
  {
    auto other = Window::open({.title = "second", .size = {64, 64}, .hidden = true});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->drawable_size(), glm::ivec2(64, 64));
    EXPECT_NE(other->gl_version().find("OpenGL ES"), std::string::npos);
  }
  // GL calls go to whichever context is current, and the second window had its own. The first one
  // has to be chosen again before drawing.
  window_->make_current();
  add("ball", make_sphere(0.5f), Material::create({.color = {0.f, 1.f, 0.f, 1.f}}), glm::vec3(0.f));
  draw();
  EXPECT_GT(pixel_at(glm::vec3(0.f)).g, 150) << "the first window's context renders again";
}

}  // namespace
}  // namespace gt
