#pragma once
// The game in a window: the SDL window and its GLES context, the 3D and interface renderers,
// SDL's events to the pointer, the mixer and the house adverts. App::run_window() drives it;
// benchmarks and window tests use it directly. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/sdl_input.h"
#include "platform/render/damage_region.h"

struct __GLsync;  // GLES 3's fence object (GLsync)

namespace gt {

class App;
struct AppOptions;
class FrameCache;
class GlRenderer;
class HouseAdService;
class MixerAudioBackend;
struct SpritePainting;
class UiRenderer;
class Window;

class GameWindow {
 public:
  /// Opens the window (`--window WxH`, `--fullscreen`; without vsync for screenshots) and
  /// builds both renderers, the interface's atlas painted from `sprites` (the game's icons).
  /// Null, with the reason in `error` and the log, when it cannot.
  static std::unique_ptr<GameWindow> open(const AppOptions& options, std::vector<SpritePainting> sprites,
                                          std::string* error = nullptr);
  /// Frees the GL objects, then the window.
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Gives `app` the mixer (or, without an audio device, silent play and one log line), the
  /// house adverts and the render hook. Call before app.start(); detach() before the window
  /// goes.
  void attach(App& app);
  /// Takes the render hook and the adverts back from the app.
  void detach();

  /// Handles the waiting events; false once the window was closed. Refits the camera's
  /// screen size to the drawable size whenever it changes. With `wait_seconds` > 0 it first
  /// sleeps until an event arrives or that time has passed.
  bool pump_events(double wait_seconds = 0.0);
  /// One frame of the app of `seconds`, drawn into the back buffer (not yet shown). With
  /// drawing on demand, a frame whose picture equals the last drawn one is not drawn.
  void frame(float seconds);
  /// Shows the frame just drawn; does nothing when the last frame was not drawn.
  void present();

  /// Draws only frames that differ from the last drawn one (off: every frame is drawn).
  void set_draw_on_demand(bool on) { on_demand_ = on; }
  /// Whether the last frame() drew (and so present() will swap).
  bool frame_drawn() const { return drawn_; }
  /// Frames drawn since the window opened.
  std::uint64_t frames_drawn() const { return frames_drawn_; }
  /// Draws the current state again from nothing (no step), into the back buffer.
  void redraw_whole();
  /// What the last drawn frame redrew of the kept picture.
  const DamageRegion& last_damage() const { return damage_; }
  /// Where the board itself was drawn again: where it changed, less what an opaque panel
  /// covers; elsewhere its last picture is kept, under a translucent overlay too.
  const DamageRegion& last_board_damage() const { return board_damage_; }
  /// What the last drawn frame copied of the picture to the back buffer: all of it, or where
  /// it changed since the frame that buffer still held.
  const DamageRegion& last_shown() const { return to_show_; }
  /// Writes the frame just drawn (before present()) to a PNG.
  bool save_screenshot(const std::string& path) const;

  glm::ivec2 drawable_size() const;
  Window& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }
  UiRenderer& ui() { return *ui_; }
  /// The adverts in use after attach(); null before.
  HouseAdService* ads() const { return ads_; }
  /// The mixer after attach(), or null when the game plays silently.
  MixerAudioBackend* mixer() const { return mixer_; }

 private:
  GameWindow() = default;
  void draw();
  /// Copies the picture to the back buffer: whole, or only what changed since the frame
  /// that buffer still holds.
  void show_picture(glm::ivec2 size);
  void refit();
  /// Waits until the frame presented last has been drawn by the GPU (bounded).
  void wait_for_last_frame();
  static constexpr std::uint64_t kFrameWaitLimitNs = 100'000'000;

  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<FrameCache> cache_;  // the whole picture (the interface has no depth)
  std::unique_ptr<FrameCache> board_;  // the 3D board alone, under the interface
  DamageRegion damage_;
  DamageRegion board_damage_;  // where the board layer was drawn again
  DamageRegion scene_changes_;  // where the 3D picture changed this frame, movers too
  DamageRegion board_changes_;  // where the still board's picture changed this frame
  DamageRegion board_stale_;   // where the board layer was left old under an opaque panel
  DamageRegion still_stale_;
  // What each of the last presents changed in the picture, newest first: a back buffer that
  // still holds the frame of `age` presents ago needs only those since and this frame's.
  static constexpr int kPresentsKept = 3;
  std::array<DamageRegion, kPresentsKept> presented_changes_;
  int presents_known_ = 0;  // how many of the last presents showed this window's own pictures
  DamageRegion changes_since_present_;
  bool own_since_present_ = false;  // the back buffer was drawn since the last present, by us
  bool foreign_since_present_ = false;  // and not only through the picture
  glm::ivec2 presented_size_{0};
  DamageRegion to_show_;
  SdlInput input_;
  App* app_ = nullptr;
  HouseAdService* ads_ = nullptr;
  MixerAudioBackend* mixer_ = nullptr;
  bool on_demand_ = false;
  bool drawn_ = false;
  bool has_drawn_ = false;  // the back buffer holds a picture of last_signature_
  std::uint64_t last_signature_ = 0;
  std::uint64_t frames_drawn_ = 0;
  int still_frames_ = 0;  // frames since the last drawn one
  static constexpr int kTrimAfterStillFrames = 30;  // half a second at 60 Hz
  // Set when a frame is shown, waited on before the next one is drawn.
  __GLsync* frame_fence_ = nullptr;
  // SDL starts with text input on (desktop); the first pump settles it to the focus.
  bool typing_ = true;
};

}  // namespace gt
