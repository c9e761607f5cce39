#include "platform/app/window/game_window.h"

#include <SDL.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <future>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/ads/house_ad_service.h"
#include "platform/ads/scripted_ad_service.h"
#include "platform/app/app.h"
#include "platform/app/open_url.h"
#include "platform/app/window/screenshot.h"
#include "platform/app/window/window.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/input/vibrator.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/frame_cache.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_shader.h"
#include "platform/ui/draw/ui_renderer.h"
#include "platform/ui/input_field.h"
#include "platform/host/host.h"

namespace gt {
namespace {
// The start-up's temporaries (sprite cells, atlas rows and mip levels, the driver's shader
// compiles) are freed by the time the late sprites are in, but glibc keeps the pages of free
// blocks inside its heaps resident; this hands them back (under a millisecond, once).
void return_free_pages() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}
}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const AppOptions& options, std::vector<SpritePainting> sprites,
                                             std::string* error) {
  std::unique_ptr<GameWindow> w(new GameWindow());
  WindowDef def;
  def.size = options.window;
  def.position = options.window_position;
  def.fullscreen = options.fullscreen;
  // A size asked for on the command line is taken as it is; a remembered one is fitted.
  def.fit_to_display = !options.window_given;
  // Screenshots run as fast as they can; play waits for the display.
  def.vsync = options.screenshot.empty();
  // Frames are drawn into offscreen layers and copied to the window, which then needs no
  // depth buffer; a context that cannot make the layers draws into the window, with one.
  def.depth = false;
  w->window_ = Window::open(def, error);
  if (w->window_ && !FrameCache::layers_work()) {
    log_warning("window: no offscreen layers; the window is opened again with a depth buffer");
    w->window_.reset();
    def.depth = true;
    w->window_ = Window::open(def, error);
  }
  if (!w->window_) return nullptr;
  // The interface's sprites are pure CPU work: painted while the 3D renderer builds its
  // programs. Not earlier: opening the window may fork a helper (D-Bus), and a child forked
  // while another thread holds the allocator's lock never gets it.
  std::future<std::unique_ptr<SpriteAtlas>> atlas =
      host::run_async([list = std::move(sprites)] { return std::make_unique<SpriteAtlas>(list); });
  w->renderer_ = std::make_unique<GlRenderer>();
  if (!w->renderer_->init(error)) return nullptr;
  w->board_ = std::make_unique<FrameCache>();
  w->cache_ = std::make_unique<FrameCache>(false, w->board_.get());
  w->ui_ = std::make_unique<UiRenderer>();
  if (!w->ui_->init(error, nullptr, atlas.get())) return nullptr;
  w->board_->copy_with(&w->ui_->program());  // the picture copies with the board's
  w->refit();
  return w;
}

GameWindow::~GameWindow() {
  detach();
  if (frame_fence_) glDeleteSync(frame_fence_);
  // GL objects go while the context still exists.
  cache_.reset();
  board_.reset();
  ui_.reset();
  renderer_.reset();
}

void GameWindow::attach(App& app) {
  app_ = &app;
  cache_->invalidate();
  board_->invalidate();
  std::string why;
  if (auto mixer = MixerAudioBackend::open(&why)) {
    mixer_ = mixer.get();
    app.set_audio_backend(std::move(mixer));
  } else {
    log_warning("audio: no audio device ({}); the game plays silently", why);
  }
  auto ads = std::make_unique<HouseAdService>();
  ads_ = ads.get();
  AdService::set_main(std::move(ads));
  // Not needed by the first frame (the shop's pictures): painted while it is shown.
  if (app.setup().sprites) ui_->add_sprites_later(app.setup().sprites());
  app.set_render_hook([this] { draw(); });
  // A windowed game reaches the device: the browser for links, the vibrator.
  set_browser_links(true);
  Vibrator::main().set_device_enabled(true);
  refit();
}

void GameWindow::detach() {
  if (!app_) return;
  app_->set_render_hook({});
  set_browser_links(false);
  Vibrator::main().set_device_enabled(false);
  // The house adverts hold interface nodes of the app's scenes; they go while those exist.
  if (&AdService::main() == ads_) AdService::set_main(std::make_unique<ScriptedAdService>());
  ads_ = nullptr;
  app_ = nullptr;
}

glm::ivec2 GameWindow::drawable_size() const { return window_->drawable_size(); }

void GameWindow::refit() {
  glm::ivec2 size = window_->drawable_size();
  if (size != Screen::size()) Screen::set_size(size);
}

bool GameWindow::pump_events(double wait_seconds) {
  SDL_Event e;
  bool open = true;
  if (wait_seconds > 0.0) {
    // Sleeps in the kernel until the next event (or the time is up); the event stays queued
    // for the loop below.
    const int ms = static_cast<int>(std::min(wait_seconds, 10.0) * 1000.0 + 0.5);
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_->sdl(), &ww, &wh);
  glm::ivec2 win{ww, wh};
  glm::ivec2 drawable = window_->drawable_size();
  while (SDL_PollEvent(&e)) {
    // A full-screen advert takes the pointer: the board under it never sees the tap.
    if (ads_ && ads_->captures_pointer()) {
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN ||
          e.type == SDL_FINGERMOTION || e.type == SDL_MOUSEWHEEL || e.type == SDL_TEXTINPUT)
        continue;
      // Nor does any key reach the game under it (Escape would open the settings there);
      // fullscreen is the window's own and still switches.
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0)
          window_->set_fullscreen(!window_->fullscreen());
        continue;
      }
      if (e.type == SDL_MOUSEBUTTONUP && e.button.which != SDL_TOUCH_MOUSEID)
        ads_->tap(SdlInput::to_drawable({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, win,
                                        drawable));
      else if (e.type == SDL_FINGERUP)
        ads_->tap({e.tfinger.x * static_cast<float>(drawable.x), e.tfinger.y * static_cast<float>(drawable.y)});
    }
    // The system may have lost what the window showed (uncovered, restored): draw anew.
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
         e.window.event == SDL_WINDOWEVENT_SHOWN))
      has_drawn_ = false;
    switch (input_.handle(e, win, drawable)) {
      case SdlInput::Outcome::kKey:
        // Fullscreen is the window's own business; the game never sees the key act.
        if (e.key.keysym.sym == SDLK_F11) window_->set_fullscreen(!window_->fullscreen());
        break;
      case SdlInput::Outcome::kQuit:
        open = false;
        break;
      case SdlInput::Outcome::kResized:
        SDL_GetWindowSize(window_->sdl(), &ww, &wh);
        win = {ww, wh};
        drawable = window_->drawable_size();
        refit();
        break;
      default:
        break;
    }
  }
  refit();
  // The system keyboard (on phones) is up while a text field has it.
  const bool typing = InputField::focused() != nullptr;
  if (typing != typing_) {
    typing_ = typing;
    if (typing) SDL_StartTextInput();
    else SDL_StopTextInput();
    host::show_keyboard(typing);
  }
  return open;
}

void GameWindow::frame(float seconds) {
  drawn_ = false;
  if (mixer_) mixer_->update();
  if (app_) app_->step(seconds);
  else draw();
}

void GameWindow::draw() {
  const glm::ivec2 size = window_->drawable_size();
  std::uint64_t signature = app_ ? renderer_->prepare(app_->scenes(), size) : 0;
  const bool painting = ui_->sprites_pending();
  signature = signature * 31 + ui_->prepare(app_ ? app_->scenes().loaded() : std::span<Scene* const>{}, size);
  if (painting && !ui_->sprites_pending()) return_free_pages();
  // A still picture is left on screen as it is: no draw, no swap, no work for the GPU. Once it
  // has stood for kTrimAfterStillFrames, what the frames before left behind goes back to the
  // system, off the frames that are busy: the shader compiler's working state, if a program
  // was built since (the next program built sets it up again), and the heap's free pages (text
  // images, the uploaded sprites, a level's old board).
  if (on_demand_ && has_drawn_ && signature == last_signature_) {
    if (++still_frames_ == kTrimAfterStillFrames) {
      release_shader_compiler();
      return_free_pages();
    }
    return;
  }
  still_frames_ = 0;
  wait_for_last_frame();
  bool fresh = false;
  if (app_ && cache_->bind(size, fresh)) {
    // The board and the interface are kept apart: where only the interface changed (a
    // counter, a button, an overlay fading in) the board's last picture is copied under it
    // rather than drawn again, and under an opaque panel the board is not drawn at all.
    damage_.reset(size);
    if (fresh) damage_.add_whole();
    ui_->damage(damage_);
    const bool board_fresh = !board_->holds(size);
    // The board layer holds the still board; a ball in flight is drawn over it in the picture
    // (with what lies in front of it drawn again there), so its frames do not redraw the
    // backdrop and the glass behind it. A board drawn from nothing has no movers.
    scene_changes_.reset(size);
    renderer_->damage(scene_changes_);
    board_changes_.reset(size);
    if (board_fresh) {
      board_changes_.add_whole();
      board_stale_.reset(size);
    }
    renderer_->split(board_changes_, !board_fresh);
    if (renderer_->has_movers() && !cache_->add_depth_stencil()) {
      board_changes_.reset(size);
      renderer_->split(board_changes_, false);
    }
    // The board layer is drawn again where its picture changed or was left old, except under
    // an opaque panel: there it stays old until the panel goes.
    board_damage_.reset(size);
    still_stale_.reset(size);
    for (const DamageRegion* from : {&board_changes_, &board_stale_})
      if (!from->empty())
        for (const DamageRegion::Rect& r : from->rects())
          (ui_->covers(r) ? still_stale_ : board_damage_).add(glm::vec2(r.min), glm::vec2(r.max), 0.f);
    std::swap(board_stale_, still_stale_);
    // Where the movers were and are, the picture is made again (not under an opaque panel).
    if (!scene_changes_.empty())
      for (const DamageRegion::Rect& r : scene_changes_.rects())
        if (!ui_->covers(r)) damage_.add(glm::vec2(r.min), glm::vec2(r.max), 0.f);
    bool layered = true;
    if (!board_damage_.empty()) {
      bool made = false;
      layered = board_->bind(size, made);
      if (layered) {
        renderer_->draw_prepared(board_damage_);
        damage_.add(board_damage_);
        cache_->bind(size, fresh);
      }
    } else {
      renderer_->draw_prepared(board_damage_);  // nothing to draw; the renderer notes the frame
    }
    if (layered) {
      board_->copy_into_bound(damage_);
      renderer_->draw_movers(damage_);
      ui_->draw_prepared(damage_);
      show_picture(size);
    } else {
      // No board layer of the screen's size: every frame is drawn whole, straight to the screen.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      cache_->invalidate();
      renderer_->draw_prepared();
      ui_->draw_prepared();
      foreign_since_present_ = true;
    }
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    cache_->invalidate();
    board_->invalidate();
    if (app_) renderer_->draw_prepared();
    ui_->draw_prepared();
    foreign_since_present_ = true;
  }
  last_signature_ = signature;
  has_drawn_ = true;
  drawn_ = true;
  ++frames_drawn_;
}

void GameWindow::redraw_whole() {
  cache_->invalidate();
  board_->invalidate();
  presents_known_ = 0;  // the back buffer is not trusted either
  ui_->forget_layout();  // nor the interface's kept layout
  has_drawn_ = false;
  draw();
}

void GameWindow::show_picture(glm::ivec2 size) {
  const int age = window_->buffer_age();
  to_show_.reset(size);
  if (age < 1 || age > presents_known_ || size != presented_size_) {
    to_show_.add_whole();
  } else {
    to_show_.add(damage_);
    for (int k = 0; k + 1 < age; ++k) to_show_.add(presented_changes_[static_cast<std::size_t>(k)]);
  }
  cache_->show(to_show_);
  if (!own_since_present_ || changes_since_present_.screen() != size) changes_since_present_.reset(size);
  changes_since_present_.add(damage_);
  own_since_present_ = true;
}

void GameWindow::present() {
  if (!drawn_ && on_demand_) return;
  window_->swap();
  // A present of a back buffer this window did not draw since the last one (the caller drew
  // it, or nothing did) leaves pixels of unknown age on screen: the next frame shows whole.
  if (own_since_present_ && !foreign_since_present_) {
    std::move_backward(presented_changes_.begin(), presented_changes_.end() - 1, presented_changes_.end());
    presented_changes_.front() = changes_since_present_;
    presents_known_ = std::min(presents_known_ + 1, kPresentsKept);
    presented_size_ = changes_since_present_.screen();
  } else {
    presents_known_ = 0;
  }
  own_since_present_ = foreign_since_present_ = false;
  if (frame_fence_) glDeleteSync(frame_fence_);
  if (!host::kBrowserPaced) frame_fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GameWindow::wait_for_last_frame() {
  if (!frame_fence_) return;
  // The driver keeps every queued frame's commands (a software GL bins a whole frame's
  // triangles, tens of megabytes): one frame in flight at a time caps that, and the game's own
  // work for this frame still overlaps the drawing of the last.
  glClientWaitSync(frame_fence_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimitNs);
  glDeleteSync(frame_fence_);
  frame_fence_ = nullptr;
}

bool GameWindow::save_screenshot(const std::string& path) const {
  return gt::save_screenshot(path, window_->drawable_size());
}

}  // namespace gt
