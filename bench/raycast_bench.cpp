// Ray casts against a board-sized set of colliders, and the interface press walk; both must
// allocate nothing once warm.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/scene.h"
#include "platform/input/pointer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_router.h"
#include "support/alloc_counter.h"


namespace gt {
namespace {

// 14 tubes in two rows, 4 balls each: 14 boxes and 56 spheres.
void build_board(Scene& scene) {
  for (int t = 0; t < 14; ++t) {
    Node& tube = scene.create_node("tube" + std::to_string(t));
    // Integer division and remainder pick the slot: t = 9 gives column 2 and row 1, so x = 2 * 1.2
    // - 3.6 = -1.2 and y = 3 - 1.5 = 1.5. Columns run from -3.6 to 3.6, centred on x = 0.
    tube.transform().set_local_position({(t % 7) * 1.2f - 3.6f, (t / 7) * 3.f - 1.5f, 0.f});
    tube.add<BoxCollider>().set_size({0.8f, 1.3f, 0.8f});
    for (int b = 0; b < 4; ++b) {
      Node& ball = scene.create_node("ball", &tube);
      // Spacing of 0.27 against a diameter of 0.26 keeps neighbouring spheres 0.01 apart.
      ball.transform().set_local_position({0.f, b * 0.27f - 0.45f, 0.f});
      ball.add<SphereCollider>().set_radius(0.13f);
    }
  }
}

void BM_RaycastBoard(benchmark::State& state) {
  Scene scene("bench");
  build_board(scene);
  Node& cam_node = scene.create_node("camera");
  cam_node.transform().set_local_position({0.f, 0.f, 12.f});
  Camera& cam = cam_node.add<Camera>();
  float x = 0.f;
  // Read after the scene is built, so the setup's own allocations stay out of the count.
  long before = static_cast<long>(gt::bench::allocations());
  for (auto _ : state) {
    // Sweeps the ray across the screen in 7-pixel steps so that casts vary between hits and
    // misses. The test precedes the step: 1078 still advances to 1085, and the next cast starts
    // again at 0.
    x = x > 1080.f ? 0.f : x + 7.f;
    auto hit = Physics::raycast(scene, cam.screen_point_to_ray({x, 960.f}, Screen::size()), 100.f);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["allocs_per_cast"] = benchmark::Counter(
      static_cast<double>(static_cast<long>(gt::bench::allocations()) - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastBoard);

void BM_UiPressAndRelease(benchmark::State& state) {
  Screen::set_size({1080, 1920});
  Scene scene("bench");
  Node& canvas = scene.create_node("Canvas");
  canvas.add<Canvas>();
  canvas.add<CanvasScaler>().set_match(1.f);
  for (int i = 0; i < 40; ++i) {
    Node& n = scene.create_node("b" + std::to_string(i), &canvas);
    Rect& r = n.add<Rect>();
    r.set_size_delta({200.f, 100.f});
    // Four columns and ten rows: i = 21 is column 1, row 5, so x = 220 - 330 = -110 and y = 600 -
    // 600 = 0.
    r.set_anchored_position({(i % 4) * 220.f - 330.f, (i / 4) * 120.f - 600.f});
    n.add<Image>();
    n.add<Button>();
  }
  // Declared after the scene it watches by pointer, so it is destroyed first.
  UiRouter router;
  router.watch(&scene);
  Pointer down{{540.f, 960.f}, true, false, true};
  Pointer up{{540.f, 960.f}, false, true, false};
  long before = static_cast<long>(gt::bench::allocations());
  // One iteration is a press and its release, so the counter below covers the pair.
  for (auto _ : state) {
    router.process(down);
    router.process(up);
  }
  state.counters["allocs_per_tap"] = benchmark::Counter(
      static_cast<double>(static_cast<long>(gt::bench::allocations()) - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiPressAndRelease);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
