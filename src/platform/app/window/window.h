#pragma once
// The game's SDL window with an OpenGL ES 3.0 context. Main thread only. The video driver is
// SDL's choice or SDL_VIDEODRIVER (x11 under xvfb-run, offscreen without a display).

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace gt {

struct WindowDef {
  std::string title = "Glass Tubes";
  /// Size in screen coordinates; the drawable may be larger on high-density screens.
  glm::ivec2 size{540, 960};
  bool hidden = false;
  bool resizable = true;
  /// Top-left corner on the desktop in screen coordinates; centred when unset or when no
  /// display shows that point any more (a monitor unplugged since).
  std::optional<glm::ivec2> position = std::nullopt;
  /// Covers the whole desktop of its display.
  bool fullscreen = false;
  /// Wait for the display's refresh on swap (off for benchmarks).
  bool vsync = true;
  /// Shrink the size (keeping its shape) and move the place so that the whole window lies on
  /// the usable part of its display: a size and place remembered from another display, or
  /// damaged in the store, must not open a window larger than the screen (or its buffers).
  bool fit_to_display = false;
  /// A depth buffer in the window's own framebuffer. A game that draws its 3D scene into
  /// offscreen layers and copies them to the window needs none: it would be a whole
  /// screen's worth of memory never drawn in.
  bool depth = true;
};

class Window {
 public:
  /// Opens the video subsystem, the window and its context and makes the context current.
  /// Null, with the reason in `error` and in the log, when any step fails.
  static std::unique_ptr<Window> open(const WindowDef& def, std::string* error = nullptr);
  /// Deletes the context and the window. Destroy every GL object (the renderer) first.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The framebuffer size in pixels (what the renderer and Screen::size use).
  glm::ivec2 drawable_size() const;
  /// Shows the frame just drawn.
  void swap();
  /// How many swaps ago the back buffer about to be drawn was shown, its pixels kept since:
  /// 1 when it holds the frame shown last. 0 when its pixels are not known (most windows:
  /// a swap may leave anything there).
  int buffer_age() const;
  /// Covering the desktop, or a normal window.
  bool fullscreen() const;
  void set_fullscreen(bool on);
  /// The window's size and top-left corner in screen coordinates.
  glm::ivec2 size() const;
  glm::ivec2 position() const;
  void make_current();
  /// "OpenGL ES 3.2 Mesa ..." etc., for the log.
  std::string gl_version() const;
  SDL_Window* sdl() const { return window_; }

 private:
  Window() = default;
  void learn_buffer_keeping();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool reports_age_ = false;   // the EGL display tells each buffer's age
  bool keeps_pixels_ = false;  // an EGL pixel buffer, or a window whose swap keeps its buffer
};

}  // namespace gt
