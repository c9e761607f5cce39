// Start-up of the window build to the first drawn frame, of the loading scene (a player's
// launch) and of the GamePlay scene (loaded at once, skipping the loading and intro scenes):
// the app and its store, the window
// and both renderers (sprites drawn, font opened), the scene built with every level of the
// real asset set read, and its first frame rendered and finished. Each iteration is a fresh
// start: the level set is copied to a fresh folder each time, so its files are read as on a
// first launch (the game reads each assets folder once per process). Mesa's software renderer
// without a display (SDL's offscreen driver).

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/app/app.h"
#include "platform/tween/tweens.h"
#include "platform/ui/draw/ui_renderer.h"
#include "platform/app/window/game_window.h"
#include "platform/ui/draw/ui_renderer.h"
#include "platform/app/window/window.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "panels/shopcontroll.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/draw/sprite_atlas.h"
#include "platform/ui/scroll_view.h"
#include "look/game_icons.h"
#include "look/theme_picture.h"
#include "support/window_game.h"

namespace gt {
namespace {

// `scene` empty starts as a launch does, at the loading scene.
void startup_to_first_frame(benchmark::State& state, const char* scene) {
  bench::window_drivers(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "gt-startup-bench";
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "gt-startup-assets";
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    const std::filesystem::path fresh = assets / std::to_string(run++);
    std::filesystem::create_directories(fresh);
    std::filesystem::copy(std::string(GT_ASSETS_DIR) + "/Level", fresh / "Level",
                          std::filesystem::copy_options::recursive);
    state.ResumeTiming();
    // At the largest board.
    auto game = std::make_unique<bench::WindowGame>(bench::window_options({540, 960}, data, fresh.string(), scene), 1802);
    if (!game->window) {
      state.SkipWithError("no GLES 3 window");
      return;
    }
    game->window->frame(App::kFixedStep);
    glFinish();
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(assets);
}
void BM_StartupToFirstFrame(benchmark::State& state) { startup_to_first_frame(state, "GamePlay"); }
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// A launch: the loading scene's first frame (its title, logo and bar), before any level is read.
void BM_StartupToLoadingFrame(benchmark::State& state) { startup_to_first_frame(state, ""); }
BENCHMARK(BM_StartupToLoadingFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame of the real game on the largest board at 1080 x 1920, against a frame that only
// clears and swaps, and a frame of the intro (the mother waving, 5 s in), in the same run.
struct GameAt1080 {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "gt-frame-bench";
  std::unique_ptr<bench::WindowGame> game;
  App* app = nullptr;
  GameWindow* window = nullptr;
  explicit GameAt1080(const char* scene = "GamePlay", int warm_frames = 30) {
    bench::window_drivers(false);
    std::filesystem::remove_all(data);
    game = std::make_unique<bench::WindowGame>(bench::window_options({1080, 1920}, data, GT_ASSETS_DIR, scene), 1802);
    app = game->app.get();
    window = game->window.get();
    if (!window) return;
    for (int i = 0; i < warm_frames; ++i) {
      window->frame(App::kFixedStep);
      window->present();
    }
  }
  ~GameAt1080() {
    game.reset();
    std::filesystem::remove_all(data);
  }
};

// A player's frame while the first tube's top ball goes up and down: a tap every eight frames
// lifts it or drops it back, so every frame shows it moving.
struct BallInFlight {
  int frame = 0;
  void step(GameAt1080& g) {
    if (frame++ % 8 == 0 && GameControll::instance && !GameControll::instance->columnList.empty()) {
      const Column* tube = GameControll::instance->columnList.front();
      const glm::vec3 at = Camera::main()->world_to_screen_point(tube->center(), Screen::size());
      Input::main().inject_press(at.x, at.y);
      Input::main().inject_release(at.x, at.y);
    }
    g.window->frame(App::kFixedStep);
    g.window->present();
    glFinish();
  }
};

void BM_GameFrameBallMoving1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window) return state.SkipWithError("no GLES 3 window");
  BallInFlight flight;
  long partial = 0, frames = 0;
  for (auto _ : state) {
    flight.step(g);
    partial += !g.window->last_damage().whole();
    ++frames;
  }
  state.counters["partial_frames"] = static_cast<double>(partial) / static_cast<double>(frames);
}
BENCHMARK(BM_GameFrameBallMoving1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GameFrame1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window) return state.SkipWithError("no GLES 3 window");
  long frames = 0, laid_out = 0;
  for (auto _ : state) {
    g.window->frame(App::kFixedStep);
    g.window->present();
    glFinish();
    ++frames;
    laid_out += g.window->ui().stats().laid_out;
  }
  // The share of frames whose interface was laid out again (a still screen keeps its quads).
  state.counters["laid_out"] = static_cast<double>(laid_out) / static_cast<double>(frames);
}
BENCHMARK(BM_GameFrame1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_IntroFrame1080(benchmark::State& state) {
  GameAt1080 g("Intro", 300);
  if (!g.window) return state.SkipWithError("no GLES 3 window");
  for (auto _ : state) {
    g.window->frame(App::kFixedStep);
    g.window->present();
    glFinish();
  }
  if (g.app->scenes().active()->name() != "Intro") state.SkipWithError("the intro ended during the run");
}
// A fixed count: the intro lasts 14.75 s of game time (885 frames, 300 of them warming up), and
// a frame got cheap enough that two seconds of real time ran past its end.
BENCHMARK(BM_IntroFrame1080)->Unit(benchmark::kMillisecond)->Iterations(500)->UseRealTime();

void BM_ClearAndSwap1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window) return state.SkipWithError("no GLES 3 window");
  for (auto _ : state) {
    glClearColor(0.1f, 0.1f, 0.2f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g.window->present();
    glFinish();
  }
}
BENCHMARK(BM_ClearAndSwap1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Both of the above in one window, interleaved in rounds so that a busy machine weighs on both
// alike; reports the ratio, and that of a frame with a ball moving (moving_ratio). With LP_NUM_THREADS=0 Mesa draws on this thread, and the CPU
// columns then count all of the drawing work.
void BM_GameFrameOverClearAndSwap1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window) return state.SkipWithError("no GLES 3 window");
  using Clock = std::chrono::steady_clock;
  double game = 0.0, clear = 0.0, moving = 0.0;
  long frames = 0;
  BallInFlight flight;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < 10; ++i) {
      g.window->frame(App::kFixedStep);
      g.window->present();
      glFinish();
    }
    auto t1 = Clock::now();
    for (int i = 0; i < 10; ++i) {
      glClearColor(0.1f, 0.1f, 0.2f, 1.f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      g.window->present();
      glFinish();
    }
    auto t2 = Clock::now();
    // Sixteen frames of a ball lifted and dropped back count as ten, then the board settles
    // (untimed) for the next round's still frames.
    for (int i = 0; i < 16; ++i) flight.step(g);
    auto t3 = Clock::now();
    for (int i = 0; i < 40; ++i) {
      g.window->frame(App::kFixedStep);
      g.window->present();
    }
    game += std::chrono::duration<double, std::milli>(t1 - t0).count();
    clear += std::chrono::duration<double, std::milli>(t2 - t1).count();
    moving += std::chrono::duration<double, std::milli>(t3 - t2).count() * 10.0 / 16.0;
    frames += 10;
  }
  state.counters["game_ms"] = game / static_cast<double>(frames);
  state.counters["clear_swap_ms"] = clear / static_cast<double>(frames);
  state.counters["ratio"] = game / clear;
  state.counters["moving_ms"] = moving / static_cast<double>(frames);
  state.counters["moving_ratio"] = moving / clear;
}
BENCHMARK(BM_GameFrameOverClearAndSwap1080)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The shop open on its page of ten themes over the same board. Aim: within 1.5 times the game
// frame above.
void BM_ShopPageFrame1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window || !Shopcontroll::instance) return state.SkipWithError("no GLES 3 window or no shop");
  Shopcontroll::instance->Active(true);
  for (int i = 0; i < 60; ++i) {
    g.window->frame(App::kFixedStep);
    g.window->present();
  }
  long frames = 0, laid_out = 0;
  for (auto _ : state) {
    g.window->frame(App::kFixedStep);
    g.window->present();
    glFinish();
    ++frames;
    laid_out += g.window->ui().stats().laid_out;
  }
  state.counters["items"] = static_cast<double>(Shopcontroll::instance->Theme.size());
  state.counters["laid_out"] = static_cast<double>(laid_out) / static_cast<double>(frames);
}
BENCHMARK(BM_ShopPageFrame1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The shop's page dragged by a finger, 12 px a frame, down for half a second and back up:
// the page under its well moves every frame.
void BM_ShopScrollFrame1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window || !Shopcontroll::instance) return state.SkipWithError("no GLES 3 window or no shop");
  Shopcontroll::instance->Active(true);
  Node* pages = Shopcontroll::instance->node().find_descendant("ShopPages");
  ScrollView* scroll = pages ? pages->get<ScrollView>() : nullptr;
  if (!scroll) return state.SkipWithError("no scrolled page in the shop");
  for (int i = 0; i < 60; ++i) {
    g.window->frame(App::kFixedStep);
    g.window->present();
  }
  long frame = 0, drawn = 0;
  for (auto _ : state) {
    scroll->drag_by({0.f, (frame++ / 30) % 2 == 0 ? -12.f : 12.f});
    g.window->frame(App::kFixedStep);
    g.window->present();
    glFinish();
    drawn += !g.window->last_damage().empty();
  }
  state.counters["moving_frames"] = static_cast<double>(drawn) / static_cast<double>(frame);
}
BENCHMARK(BM_ShopScrollFrame1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The dimming overlay that every panel shares fading in and out over the still board (0.35 s
// each way): every frame changes the interface over the whole screen and nothing of the board.
void BM_OverlayFadeFrame1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window) return state.SkipWithError("no GLES 3 window");
  int frame = 0;
  for (auto _ : state) {
    if (frame % 42 == 0) Tweens::restart_by_id("black");
    else if (frame % 42 == 21) Tweens::play_backwards_by_id("black");
    ++frame;
    g.window->frame(App::kFixedStep);
    g.window->present();
    glFinish();
  }
}
BENCHMARK(BM_OverlayFadeFrame1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Resident memory of the game in a 540 x 960 window on the largest board, against an empty SDL
// window with a GLES context, each measured in a fresh process (this program run again with
// --rss-child) after a second of frames, so neither inherits the other's libraries or heap.
// one_shader_window_MB is the empty window that also draws through one tiny program: on a GL
// that compiles shaders at run time (Mesa's llvmpipe) that alone maps much of its compiler.
long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Where the resident pages are, from /proc/self/smaps: the malloc heap, other anonymous maps
// (Mesa's textures, framebuffers and compiled code, large mallocs) and mapped files
// (libraries, the shader compiler's among them).
struct ResidentParts {
  long heap = 0, anonymous = 0, files = 0;
};

ResidentParts resident_parts() {
  ResidentParts parts;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  long* into = nullptr;
  while (std::getline(smaps, line)) {
    if (line.rfind("Rss:", 0) == 0) {
      if (into) *into += std::stol(line.substr(4));
      continue;
    }
    // A mapping's header: "start-end perms offset dev inode [path]"; its fields follow it.
    unsigned long start = 0, end = 0, offset = 0, inode = 0;
    char perms[8] = {}, device[16] = {};
    int path_at = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %7s %lx %15s %lu %n", &start, &end, perms, &offset, device, &inode,
                    &path_at) < 6)
      continue;
    const std::string path = path_at > 0 ? line.substr(static_cast<std::size_t>(path_at)) : std::string();
    into = path == "[heap]" ? &parts.heap : path.empty() || path[0] == '[' ? &parts.anonymous : &parts.files;
  }
  return parts;
}

void print_resident() {
  const ResidentParts parts = resident_parts();
  std::cout << "parts " << parts.heap << ' ' << parts.anonymous << ' ' << parts.files << '\n';
  std::cout << "rss " << resident_kib() << std::endl;
}

GLuint one_line_program() {
  const char* vs =
      "#version 300 es\n"
      "void main() { gl_Position = vec4(float(gl_VertexID % 2) * 4.0 - 1.0, "
      "float(gl_VertexID / 2) * 4.0 - 1.0, 0.0, 1.0); }\n";
  const char* fs =
      "#version 300 es\nprecision mediump float;\nout vec4 colour;\n"
      "void main() { colour = vec4(gl_FragCoord.xy / 1000.0, 0.5, 1.0); }\n";
  GLuint program = glCreateProgram();
  for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  return program;
}

// Waits until frame `i` of a run whose first frame was at `start` is due at the display's
// 60 Hz, so the reading comes after a second of play, as a player's would. Frames drawn as
// fast as the GL allows (a still board costs a tenth of a millisecond) end that second early,
// before the start-up's late work has landed: the sprites painted on a worker and added a few
// frames later, and the heap handed back after them.
void pace(std::chrono::steady_clock::time_point start, int i) {
  std::this_thread::sleep_until(start + std::chrono::microseconds(16'667) * i);
}

int rss_child(const std::string& what) {
  // Under xvfb-run the window is a real X11 one, as a player's is.
  bench::window_drivers(true);
  if (what == "empty" || what == "shaded") {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    WindowDef def;
    def.size = {540, 960};
    auto window = Window::open(def);
    if (!window) return 1;
    // "shaded" also draws one full-screen triangle through a program of two lines: the cost of
    // any shader at all on a GL that compiles shaders to machine code at run time.
    GLuint program = 0;
    if (what == "shaded") program = one_line_program();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) {
      pace(start, i);
      glClearColor(0.1f, 0.1f, 0.2f, 1.f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (program) {
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
      window->swap();
    }
    print_resident();
    return 0;
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "gt-rss-bench";
  std::filesystem::remove_all(data);
  bench::WindowGame game(bench::window_options({540, 960}, data), 1802);
  GameWindow* window = game.window.get();
  if (!window) return 1;
  // As the game's frame loop runs it: a frame that would draw the picture already on screen
  // is skipped.
  window->set_draw_on_demand(true);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) {
    pace(start, i);
    window->frame(App::kFixedStep);
    window->present();
  }
  if (what == "settled") {
    // On a loaded machine the start-up's work off the main thread (the shop's pictures) may
    // still be out after the paced second: this reading waits until it is in.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         window->ui().sprites_pending() && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      window->frame(App::kFixedStep);
      window->present();
    }
    for (int i = 0; i < 5; ++i) {
      window->frame(App::kFixedStep);
      window->present();
    }
  }
  print_resident();
  window->detach();
  std::filesystem::remove_all(data);
  return 0;
}

// The shop's theme pictures are painted on a worker once the first frame is drawn, and the
// atlas grows by them a frame or two later. Painted only when the shop first opens, its first
// frame would wait for this: the paintings (in parallel, as the worker does) and the atlas
// of the game's icons grown by them, before the upload.
void BM_ShopPicturesPaintedAndAdded(benchmark::State& state) {
  const std::vector<SpritePainting> icons = game_icons();
  const std::vector<SpritePainting> pictures = theme_pictures();
  for (auto _ : state) {
    state.PauseTiming();
    SpriteAtlas atlas(icons);
    state.ResumeTiming();
    const std::vector<const SpritePainting*> list = atlas.missing(pictures);
    const std::vector<raster::Image> cells = SpriteAtlas::paint(list);
    benchmark::DoNotOptimize(atlas.add_painted(list, cells));
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(BM_ShopPicturesPaintedAndAdded)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

std::string self_path;

long child_rss(const char* what, ResidentParts* parts = nullptr) {
  const std::string command = self_path + " --rss-child " + what;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return -1;
  long kib = -1;
  ResidentParts read;
  char line[512];
  while (std::fgets(line, sizeof line, out)) {
    std::sscanf(line, "parts %ld %ld %ld", &read.heap, &read.anonymous, &read.files);
    if (std::sscanf(line, "rss %ld", &kib) == 1) break;
  }
  pclose(out);
  if (parts) *parts = read;
  return kib;
}

void BM_ResidentMemory540(benchmark::State& state) {
  for (auto _ : state) {
    ResidentParts shaded_parts, game_parts;
    const long empty = child_rss("empty");
    const long shaded = child_rss("shaded", &shaded_parts);
    const long game = child_rss("game", &game_parts);
    const long settled = child_rss("settled");
    if (empty <= 0 || shaded <= 0 || game <= 0 || settled <= 0) return state.SkipWithError("a child process failed");
    state.counters["empty_window_MB"] = static_cast<double>(empty) / 1024.0;
    state.counters["one_shader_window_MB"] = static_cast<double>(shaded) / 1024.0;
    state.counters["game_MB"] = static_cast<double>(game) / 1024.0;
    state.counters["ratio"] = static_cast<double>(game) / static_cast<double>(empty);
    state.counters["ratio_one_shader"] = static_cast<double>(game) / static_cast<double>(shaded);
    // The same game once the work start-up leaves to the first frames is done.
    state.counters["settled_game_MB"] = static_cast<double>(settled) / 1024.0;
    state.counters["settled_ratio_one_shader"] = static_cast<double>(settled) / static_cast<double>(shaded);
    // Where the game's pages above the one-shader window are.
    auto over = [](long game_kib, long shaded_kib) { return static_cast<double>(game_kib - shaded_kib) / 1024.0; };
    state.counters["over_shader_heap_MB"] = over(game_parts.heap, shaded_parts.heap);
    state.counters["over_shader_anon_MB"] = over(game_parts.anonymous, shaded_parts.anonymous);
    state.counters["over_shader_files_MB"] = over(game_parts.files, shaded_parts.files);
  }
}
BENCHMARK(BM_ResidentMemory540)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace gt

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--rss-child") return gt::rss_child(argv[2]);
  gt::self_path = std::filesystem::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
