/*
 * Creates an SDL window with an OpenGL ES 3.0 context and reports its size, position, fullscreen
 * state and the age of its back buffer. Window::open() starts SDL video, may shrink the request to
 * the display, sets the GL attributes, and creates the window and then the context. With that
 * context current it asks EGL what a swap does to the pixels and keeps the answer in two flags.
 * buffer_age() turns those flags into the number from which a caller decides how much to copy
 * again.
 */
#include "platform/app/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include <GLES3/gl3.h>
#if !defined(__EMSCRIPTEN__)
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif
#include "platform/log/log.h"

namespace gt {
namespace {
// The right and bottom edges are exclusive: a display at x 0 that is 1920 wide holds 0 to 1919, so
// adjoining displays never both claim a point.
bool on_some_display(glm::ivec2 p) {
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h)
      return true;
  }
  return false;
}

// The usable bounds of the display that shows `p` (the first display when none does).
bool usable_bounds(std::optional<glm::ivec2> p, SDL_Rect& out) {
  int index = 0;
  // Without a position the loop ends at once and index stays 0, the first display.
  for (int i = 0, n = SDL_GetNumVideoDisplays(); p && i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && p->x >= r.x && p->y >= r.y && p->x < r.x + r.w && p->y < r.y + r.h)
      index = i;
  }
  return SDL_GetDisplayUsableBounds(index, &out) == 0 && out.w > 0 && out.h > 0;
}

// Needs a size above zero, as it divides by it. Asking for 1000x2000 in bounds of 1920x1000 gives
// scale min(1, 1.92, 0.5) = 0.5, so 500x1000; the 1.0 keeps a small window from growing. When the
// bounds cannot be read the request stays as it was.
void fit(WindowDef& def) {
  SDL_Rect b;
  if (!usable_bounds(def.position, b)) return;
  const glm::ivec2 asked = def.size;
  const double scale = std::min({1.0, static_cast<double>(b.w) / asked.x, static_cast<double>(b.h) / asked.y});
  def.size = glm::max(glm::ivec2(glm::dvec2(asked) * scale), glm::ivec2(64));
  // The 64-pixel minimum can leave the window larger than the bounds; the inner max then keeps the
  // clamp's upper limit from falling below its lower one.
  if (def.position)
    def.position = glm::clamp(*def.position, glm::ivec2(b.x, b.y),
                              glm::max(glm::ivec2(b.x, b.y), glm::ivec2(b.x + b.w, b.y + b.h) - def.size));
  if (def.size != asked)
    log_info("window: {}x{} does not fit the display's {}x{}; opened at {}x{}", asked.x, asked.y, b.w, b.h,
             def.size.x, def.size.y);
}

std::unique_ptr<Window> fail(const std::string& what, std::string* error) {
  std::string why = what + ": " + SDL_GetError();
  log_error("window: {}", why);
  if (error) *error = why;
  return nullptr;
}
}  // namespace

std::unique_ptr<Window> Window::open(const WindowDef& asked, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video", error);
  WindowDef def = asked;
  if (def.fit_to_display && !def.fullscreen) fit(def);
  std::unique_ptr<Window> w(new Window());
  // SDL picks the window's pixel format from these attributes, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, def.depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  glm::ivec2 at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
  // A remembered position may lie on a display that is gone; the window is then centred instead.
  if (def.position && on_some_display(*def.position)) at = *def.position;
  w->window_ = SDL_CreateWindow(def.title.c_str(), at.x, at.y, def.size.x, def.size.y, flags);
  if (!w->window_) {
    // The destructor releases the video subsystem only when window_ is set, so here it is released
    // by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot create the window", error);
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  // From here on a failure needs no clean-up of its own: w's destructor destroys the window and
  // releases the subsystem.
  if (!w->context_) return fail("cannot create an OpenGL ES 3.0 context", error);
  SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
  // Must follow the context's creation, which also makes it current: the EGL queries read the
  // current display and surface.
  w->learn_buffer_keeping();
  log_info("window: {} on {} ({}x{})", w->gl_version(), SDL_GetCurrentVideoDriver(),
               w->drawable_size().x, w->drawable_size().y);
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

glm::ivec2 Window::drawable_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so desktop fullscreen is recognised too.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log_warning("window: cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::position() const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return {x, y};
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::learn_buffer_keeping() {
#if !defined(__EMSCRIPTEN__)
  // Only where SDL made the context with EGL (offscreen, Wayland, KMS, phones); under GLX the
  // current EGL display is none and every buffer counts as unknown.
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return;
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  reports_age_ = extensions && std::string_view(extensions).find("EGL_EXT_buffer_age") != std::string_view::npos;
  // A surface whose config cannot make window surfaces is a pixel buffer: EGL swaps leave a
  // pixel buffer as it is.
  EGLint id = 0, count = 0, types = 0;
  EGLConfig config = nullptr;
  if (eglQuerySurface(display, surface, EGL_CONFIG_ID, &id)) {
    // EGL ignores other attributes when a config id is given, so this finds the surface's own
    // config or none.
    const EGLint asked[] = {EGL_CONFIG_ID, id, EGL_NONE};
    if (eglChooseConfig(display, asked, &config, 1, &count) && count == 1 &&
        eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &types))
      keeps_pixels_ = (types & EGL_WINDOW_BIT) == 0;
  }
  EGLint behaviour = 0;
  if (eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED)
    keeps_pixels_ = true;
  if (reports_age_ || keeps_pixels_)
    log_info("window: the back buffer's pixels are {} between frames", reports_age_ ? "aged by EGL" : "kept");
#endif
}

// Counts in swaps: 1 means the buffer holds the last frame shown, 2 the one before it, and 0 that
// its pixels are unknown and all must be drawn. An age reported by EGL takes precedence over
// keeps_pixels_, and a failed query gives 0.
int Window::buffer_age() const {
#if !defined(__EMSCRIPTEN__)
  if (reports_age_) {
    EGLint age = 0;
    if (eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT, &age))
      return age > 0 ? age : 0;
    return 0;
  }
  if (keeps_pixels_) return 1;
#endif
  return 0;  // the browser clears the canvas after showing it
}

void Window::make_current() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

std::string Window::gl_version() const {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString gives null on an error, and a std::string must not be built from null.
  return v ? v : "unknown";
}

}  // namespace gt
