// The browser side of the host seam. The page (packaging/web/pre.js) mounts the data folder on
// IndexedDB before main() and holds the copy-to-storage logic; here the game asks for it.

#include "platform/host/host.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>

#include <memory>

namespace gt::host {
namespace {

double worst_turn_ms = 0.0;  // the longest turn since the page last asked

void turn_once(void* arg) {
  auto& turn = *static_cast<std::function<bool()>*>(arg);
  const double began = emscripten_get_now();
  const bool going = turn();
  const double took = emscripten_get_now() - began;
  if (took > worst_turn_ms) worst_turn_ms = took;
  if (!going) emscripten_cancel_main_loop();
}

}  // namespace

void run_frame_loop(std::function<bool()> turn) {
  // Lives as long as the page: the browser calls it at each display frame.
  auto* kept = new std::function<bool()>(std::move(turn));
  emscripten_set_main_loop_arg(turn_once, kept, 0, 1);
}

namespace {
bool idle = false;  // the loop is paused until a wake-up
}  // namespace

void idle_for(double seconds) {
  // Shorter waits keep the display's pace.
  if (seconds < 0.05 || idle) return;
  idle = true;
  emscripten_pause_main_loop();
  EM_ASM({ setTimeout(function() { Module._gt_wake(); }, $0); }, seconds * 1000.0);
}

void storage_written() {
  EM_ASM({ if (Module.gtStorageWritten) Module.gtStorageWritten(); });
}

// The page bundles the one font the interface draws with.
std::string find_font(std::string_view) { return "/fonts/DejaVuSans-Bold.ttf"; }

std::function<std::string()>& state_source() {
  static std::function<std::string()> source;
  return source;
}

void expose_state(std::function<std::string()> state) { state_source() = std::move(state); }

void show_keyboard(bool on) {
  EM_ASM({
    var keys = document.getElementById('keys');
    if (!keys) return;
    if ($0) {
      keys.value = "";
      keys.focus({preventScroll: true});
    } else {
      keys.blur();
    }
  }, on);
}

// The page's memory only grows: there is nothing to hand back.
void return_large_blocks_on_free() {}

bool vibrate(int ms) {
  return EM_ASM_INT({
    if (!navigator.vibrate) return 0;
    navigator.vibrate($0);
    return 1;
  }, ms) != 0;
}

}  // namespace gt::host

// Called by the page: the state JSON, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gt_state() {
  static std::string text;
  text = gt::host::state_source() ? gt::host::state_source()() : std::string("{}");
  return text.c_str();
}

// Called by the page with what a phone's keyboard typed into the hidden text box (its key
// events carry no characters): the game gets it as SDL's typed text.
extern "C" EMSCRIPTEN_KEEPALIVE void gt_type_text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  constexpr std::size_t kMax = sizeof e.text.text - 1;
  for (std::size_t n = std::strlen(text); n > 0;) {
    // Whole UTF-8 characters per event.
    std::size_t take = n < kMax ? n : kMax;
    while (take < n && take > 0 && (static_cast<unsigned char>(text[take]) & 0xC0) == 0x80) --take;
    std::memcpy(e.text.text, text, take);
    e.text.text[take] = '\0';
    SDL_PushEvent(&e);
    text += take;
    n -= take;
  }
}

// Called by the page (the benchmark): the longest frame-loop turn, in ms, since the last call.
extern "C" EMSCRIPTEN_KEEPALIVE double gt_take_worst_turn_ms() {
  const double worst = gt::host::worst_turn_ms;
  gt::host::worst_turn_ms = 0.0;
  return worst;
}

// Called by the page on a touch, a key or a resize, and when an idle wait is over.
extern "C" EMSCRIPTEN_KEEPALIVE void gt_wake() {
  if (!gt::host::idle) return;
  gt::host::idle = false;
  emscripten_resume_main_loop();
}
