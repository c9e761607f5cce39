// Cost of a frame of a full board (14 tubes with water, 48 balls) at 1080x1920 against a frame
// that only clears and swaps, on whatever GLES 3 the machine has (Mesa's software renderer in
// CI). Also counts heap allocations per frame. `render_bench --screenshot FILE` writes the
// board frame as a PNG and exits.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/app/window/screenshot.h"
#include "platform/app/window/window.h"
#include "platform/core/scene.h"
#include "platform/render/backdrop.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/palette.h"
#include "platform/render/particle_effect.h"
#include "platform/render/primitives.h"

// The replaced global new/delete pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace gt {
namespace {

constexpr glm::ivec2 kScreen{1080, 1920};

struct Board {
  Scene scene{"Bench"};
  Camera* camera = nullptr;
};

// Two rows of seven tubes at the game's scale (ball slots 0.27 apart), twelve colours of four.
void build_board(Board& b, int parts = 7) {
  Node& cam = b.scene.create_node("Main Camera");
  cam.transform().set_position({0.f, 0.1f, 7.6f});
  b.camera = &cam.add<Camera>();
  b.camera->set_field_of_view(45.f);
  b.scene.create_node("Backdrop").add<Backdrop>();
  if (!(parts & 1)) b.scene.find("Backdrop")->hide();

  const float ball_r = 0.125f, tube_r = 0.16f, tube_h = 4 * 0.27f + 0.12f;
  auto tube = make_tube({.radius = tube_r, .height = tube_h, .wall = 0.012f});
  auto water = make_water({.radius = tube_r - 0.014f, .height = 2.3f * 0.27f});
  auto ball = make_sphere(ball_r);
  auto glass = Material::create({.name = "Glass", .kind = MaterialKind::Glass,
                                 .color = {0.9f, 0.95f, 1.f, 0.35f}, .glossiness = 0.9f});
  auto tint = Material::create({.name = "Water", .kind = MaterialKind::Water,
                                .color = {0.3f, 0.75f, 0.95f, 0.45f}, .glossiness = 0.7f});
  std::vector<std::shared_ptr<Material>> colours;
  for (const PaletteColor& c : ball_palette())
    colours.push_back(Material::create({.name = std::string(c.name), .color = c.color,
                                        .glossiness = 0.8f}));
  int placed = 0;
  for (int t = 0; t < 14; ++t) {
    float x = (static_cast<float>(t % 7) - 3.f) * 0.46f;
    float y = t < 7 ? 0.4f : -1.35f;
    Node& column = b.scene.create_node("Column");
    column.transform().set_position({x, y, 0.f});
    if (parts & 2) column.add<MeshRenderer>(tube, glass);
    Node& w = b.scene.create_node("Water", &column);
    if (parts & 2) w.add<MeshRenderer>(water, tint);
    for (int k = 0; k < 4 && t < 12; ++k, ++placed) {
      Node& n = b.scene.create_node("Ball", &column);
      n.transform().set_local_position({0.f, 0.015f + ball_r + 0.27f * static_cast<float>(k), 0.f});
      // Colours mixed across tubes as a level would be.
      if (parts & 4) n.add<MeshRenderer>(ball, colours[static_cast<std::size_t>((placed * 5) % 12)]);
    }
  }
  Node& fx = b.scene.create_node("Confetti");
  fx.transform().set_position({0.f, 1.2f, 0.5f});
  std::vector<glm::vec4> confetti;
  for (int i = 0; i < 6; ++i) confetti.push_back(ball_palette()[static_cast<std::size_t>(i)].color);
  fx.add<ParticleEffect>(ParticleDef{.max_particles = 120, .burst = 120, .looping = true,
                                     .interval = 1.f, .lifetime_min = 3.f, .lifetime_max = 4.f,
                                     .size = 0.07f, .colors = confetti})
      .play();
  b.scene.flush_created();
}

struct Gl {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
};

Gl& gl() {
  static Gl g = [] {
    // Without a display SDL's offscreen driver still gives Mesa's GLES.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Gl out;
    out.window = Window::open({.title = "render bench", .size = kScreen, .hidden = true,
                               .resizable = false, .vsync = false});
    if (out.window) {
      out.renderer = std::make_unique<GlRenderer>();
      if (!out.renderer->init()) out.renderer.reset();
    }
    Screen::set_size(out.window ? out.window->drawable_size() : kScreen);
    return out;
  }();
  return g;
}

void BM_ClearAndSwap(benchmark::State& state) {
  Gl& g = gl();
  if (!g.renderer) {
    state.SkipWithError("no GLES 3 context");
    return;
  }
  for (auto _ : state) {
    glClearColor(0.2f, 0.3f, 0.5f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g.window->swap();
    glFinish();
  }
}
// The machine may be shared (CI runners, parallel builds): the fastest repetition is the
// figure that compares.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_BoardFrame(benchmark::State& state) {
  Gl& g = gl();
  if (!g.renderer) {
    state.SkipWithError("no GLES 3 context");
    return;
  }
  Board board;
  build_board(board, static_cast<int>(state.range(0)));
  Scene* scenes[] = {&board.scene};
  for (int i = 0; i < 3; ++i) g.renderer->render(scenes, g.window->drawable_size());  // warm up
  const std::uint64_t before = g_allocations.load();
  for (auto _ : state) {
    g.renderer->render(scenes, g.window->drawable_size());
    g.window->swap();
    glFinish();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["draw_calls"] = g.renderer->stats().draw_calls;
}
// Arg: which parts of the board are in the scene (1 backdrop, 2 tubes and water, 4 balls);
// 7 is the whole board, 0 the default backdrop only.
BENCHMARK(BM_BoardFrame)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest)
    ->Arg(7)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4);

int write_screenshot(const char* path) {
  Gl& g = gl();
  if (!g.renderer) return 1;
  Board board;
  build_board(board);
  Scene* scenes[] = {&board.scene};
  g.renderer->render(scenes, g.window->drawable_size());
  return save_screenshot(path, g.window->drawable_size()) ? 0 : 1;
}

}  // namespace
}  // namespace gt

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) return gt::write_screenshot(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gt::gl().renderer.reset();
  gt::gl().window.reset();
  return 0;
}
