#pragma once
// The app: the services of the engine layer, the scenes, and the frame loop. The game hands
// in its scenes and its driver extensions through GameSetup.

#include <functional>
#include <memory>
#include <vector>

#include "platform/app/app_options.h"
#include "platform/app/headless_driver.h"
#include "platform/core/scene_manager.h"

namespace gt {

class AdService;
class AnalyticsService;
class AudioBackend;
class AssetLoader;
struct SpritePainting;

struct GameSetup {
  /// Adds the game's scenes to the build list (the first is the start scene).
  std::function<void(SceneManager&)> register_scenes;
  /// Adds the game's commands and state fields to the headless driver.
  std::function<void(HeadlessDriver&)> register_driver;
  /// Runs once the store is open and before the first scene loads (e.g. --level).
  std::function<void(const AppOptions&)> before_start;
  /// The game's icons and interface shapes, painted into a window's interface atlas while the
  /// window opens (the first frame shows them).
  std::function<std::vector<SpritePainting>()> icons;
  /// The game's other pictures for the interface's atlas, painted once by a window that takes
  /// the app, after its first frame (or when a frame shows one of them first).
  std::function<std::vector<SpritePainting>()> sprites;
};

class App {
 public:
  static constexpr float kFixedStep = 1.f / 60.f;

  App(const AppOptions& options, const GameSetup& setup);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// The running app, or null.
  static App* main() { return main_; }

  /// Loads the start scene: `--scene` or the first of the build list. False when unknown.
  bool start();
  /// One frame of `seconds` of real time, in the fixed phase order.
  void step(float seconds);
  /// A pointer press at screen pixel (x, y) in one frame and its release in the next; runs
  /// both frames.
  void tap(float x, float y);
  /// Reads driver commands (script or standard input) until the end or `quit`.
  int run_headless();
  /// Registers the app's and the game's commands and state fields on `driver`.
  void attach_driver(HeadlessDriver& driver);
  /// Runs the game in a window at real frame time (at most kMaxWindowStep a frame) until the
  /// window closes; with `--screenshot FILE` it runs `--frames N` frames at the fixed step,
  /// writes the last one and ends. The exit code: 0, or 1 when the window or the screenshot
  /// failed.
  int run_window();
  static constexpr float kMaxWindowStep = 0.1f;
  /// The longest an idle window sleeps before it looks at the game again (seconds).
  static constexpr float kIdlePoll = 0.5f;
  /// Real seconds until a timed routine or a delayed tween of the app is due (0: now).
  static double seconds_until_due();

  SceneManager& scenes() { return *scenes_; }
  const AppOptions& options() const { return options_; }
  const GameSetup& setup() const { return setup_; }
  /// Replaces the recording audio backend (the window build's mixer).
  void set_audio_backend(std::unique_ptr<AudioBackend> backend);
  /// Called once per frame between tweens and end-of-frame routines (the window draws here).
  void set_render_hook(std::function<void()> hook) { render_hook_ = std::move(hook); }

 private:
  void register_platform_driver(HeadlessDriver& driver);

  static inline App* main_ = nullptr;
  AppOptions options_;
  GameSetup setup_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<SceneManager> scenes_;  // goes first, while the backends still exist
  std::function<void()> render_hook_;
};

}  // namespace gt
