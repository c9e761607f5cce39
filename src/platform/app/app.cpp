/*
 * Sets up the global services, owns the scenes and runs the game either from driver commands or in
 * a window. The constructor installs the services before the game's setup hooks run, and start()
 * then loads the first scene. A headless run advances only through step(), one fixed frame at a
 * time, as commands ask for it. A window run draws through GameWindow, either a set number of
 * frames for a screenshot or on demand through FrameLoop. Both kinds of run register the same
 * driver commands and state fields.
 */
#include "platform/app/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/ads/scripted_ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/local_analytics.h"
#include "platform/app/open_url.h"
#include "platform/app/window/frame_loop.h"
#include "platform/app/window/game_window.h"
#include "platform/app/window/window.h"
#include "platform/assets/asset_loader.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/keys.h"
#include "platform/input/vibrator.h"
#include "platform/log/log.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/draw/sprite_atlas.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_router.h"
#include "platform/host/host.h"

namespace gt {
namespace {

// Picks the folder by priority: the one given in the options, the two places relative to the
// program, the source tree, then a plain relative "assets". A folder given explicitly is returned
// even when it does not exist, so a mistyped path is reported and not quietly replaced by another
// folder.
std::filesystem::path find_assets(const AppOptions& options) {
  std::error_code ec;
  if (!options.assets_dir.empty()) {
    if (!std::filesystem::is_directory(options.assets_dir, ec))
      log_error("--assets {}: no such folder; the game has no levels", options.assets_dir);
    return options.assets_dir;
  }
  std::vector<std::string> looked;
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path program_dir(base);
    // SDL allocates the base path, so it is freed here once the path object holds its own copy.
    SDL_free(base);
    // Beside the program (a build tree), then where an install puts them (PREFIX/bin/..).
    for (const std::filesystem::path& candidate :
         {program_dir / "assets", program_dir / ".." / "share" / "glasstubes" / "assets"}) {
      // Normalising removes the "..": a program in /opt/x/bin gives
      // /opt/x/share/glasstubes/assets.
      if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
      looked.push_back(candidate.lexically_normal().string());
    }
  }
  if (!options.source_assets_dir.empty()) {
    if (std::filesystem::is_directory(options.source_assets_dir, ec)) return options.source_assets_dir;
    looked.push_back(options.source_assets_dir);
  }
  std::string where;
  for (const std::string& dir : looked) where += (where.empty() ? "" : " and ") + dir;
  log_error("No assets folder found (looked for {}); the game has no levels: give one with "
            "--assets DIR",
            where.empty() ? std::string("nothing") : where);
  return "assets";
}

// "Escape", "1", "Ctrl+Z": SDL's key names after any modifier prefixes.
bool parse_key(std::string_view text, KeyPress& out) {
  // The & with the left-hand flag keeps at most that one bit of each modifier mask, as if only the
  // left key were held.
  static constexpr std::pair<std::string_view, std::uint16_t> kMods[] = {
      {"Ctrl+", keys::kCtrl & KMOD_LCTRL}, {"Shift+", keys::kShift & KMOD_LSHIFT},
      {"Alt+", keys::kAlt & KMOD_LALT}};
  out = {};
  // Passes repeat until none strips a prefix, so modifiers may come in any order. "Shift+Ctrl+Z"
  // loses "Shift+" in the first pass and "Ctrl+" in the second, and the third finds nothing and
  // leaves "Z". A prefix with nothing after it is not stripped, as the text must be longer than
  // the prefix.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, bit] : kMods)
      if (text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix) {
        out.mods = static_cast<std::uint16_t>(out.mods | bit);
        text.remove_prefix(prefix.size());
        found = true;
      }
  }
  // SDL needs a null-terminated name, which a string_view does not promise, hence the copy.
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(text).c_str());
  if (key == SDLK_UNKNOWN) return false;
  out.key = key;
  return true;
}

// Knows only about the scripted service; with any other service installed the cast fails and the
// answer is false.
bool advert_on_screen() {
  auto* ads = dynamic_cast<ScriptedAdService*>(&AdService::main());
  return ads && ads->on_screen().has_value();
}

// What a tap at the centre of the shown button `name` would reach instead of the button, named
// for the log; empty when the tap reaches it (or there is no such button, which the click
// itself reports).
std::string press_cover(const std::string& name) {
  // Checked first because an advert takes the whole screen, whatever the router would find beneath
  // it.
  if (advert_on_screen()) return "the advert on screen";
  const UiRouter& router = UiRouter::main();
  Button* button = router.find_shown<Button>(name);
  if (!button) return {};
  // Only the centre is tested, so a button whose edges are overlapped still counts as reachable.
  const glm::vec2 centre = Rect::screen_rect_of(button->node()).center();
  Selectable* reached = router.selectable_at(centre);
  if (reached == button) return {};
  if (reached) return reached->node().name();
  // No selectable is there, but a plain graphic such as a panel may be, and its name tells the
  // script what is in the way.
  Graphic* top = router.topmost_at(centre);
  return top ? top->node().name() : std::string("nothing that takes a tap");
}

Json pref_value(const PrefValue& v) {
  return std::visit([](const auto& x) { return Json(x); }, v);
}

}  // namespace

// The order matters: time and the log are set up before the steps that may log, such as the search
// for assets, and every service is installed before the game's hooks run. The router is given the
// scenes last, once they are registered.
App::App(const AppOptions& options, const GameSetup& setup)
    : options_(options), setup_(setup), scenes_(std::make_unique<SceneManager>()) {
  // The first App alive becomes the main one; a later one does not displace it.
  if (!main_) main_ = this;
  host::return_large_blocks_on_free();
  Time::reset();
  Log::init({});
  // A given seed makes a run repeatable; without one the tick count varies it.
  Random::seed(options.seed.value_or(static_cast<unsigned>(SDL_GetTicks64() ^ 0x5bd1e995u)));
  Screen::set_size(options.headless ? options.screen : options.window);

  // An empty path here means no data folder could be named. Preferences then live in memory and
  // analytics writes no file, so the game still runs but keeps nothing.
  std::filesystem::path data = options.data_dir.empty() ? default_data_dir() : std::filesystem::path(options.data_dir);
  Preferences::set_main(data.empty() ? Preferences::open_in_memory() : Preferences::open(data));
  AssetLoader::main().set_root(find_assets(options));
  AnalyticsService::set_main(std::make_unique<LocalAnalytics>(data));

  // Headless runs use the scripted adverts and the recording audio; the window build
  // replaces both with its own before start().
  AdService::set_main(std::make_unique<ScriptedAdService>());
  audio_ = std::make_unique<RecordingAudioBackend>();
  AudioBackend::set_main(audio_.get());

  if (setup_.register_scenes) setup_.register_scenes(*scenes_);
  if (setup_.before_start) setup_.before_start(options_);
  UiRouter::main().watch(scenes_.get());
}

App::~App() {
  // The router holds a plain pointer to the scenes, so it is told to let go before they are
  // destroyed.
  UiRouter::main().watch(static_cast<const SceneManager*>(nullptr));
  // Scenes go before the routines and tweens are cleared, so anything started while they are torn
  // down is dropped too.
  scenes_.reset();
  RoutineScheduler::main().clear();
  TweenManager::main().clear();
  // The global backend pointer refers to audio_, which dies with this object.
  AudioBackend::set_main(nullptr);
  if (main_ == this) main_ = nullptr;
}

// The app owns the backend and the global holds only a plain pointer, so the two must be changed
// together: the assignment destroys the old backend.
void App::set_audio_backend(std::unique_ptr<AudioBackend> backend) {
  audio_ = std::move(backend);
  AudioBackend::set_main(audio_.get());
}

// Loads the scene named in the options, or the first registered one when no name is given or the
// name is unknown. False when there are no scenes or the first one fails to load.
bool App::start() {
  if (scenes_->build_count() == 0) {
    log_error("no scenes to start");
    return false;
  }
  if (!options_.scene.empty()) {
    if (scenes_->load(options_.scene)) return true;
    log_error("--scene {}: no such scene; starting at {}", options_.scene, scenes_->name_at(0));
  }
  return scenes_->load(0);
}

// Runs one frame in a fixed order. The clock moves first so that everything below sees this
// frame's time, and input reaches the interface before the scene's own code runs. Routines, tweens
// and advert reports follow, so their changes are in the picture that the render hook draws.
// End-of-frame work waits until after that.
void App::step(float seconds) {
  Time::begin_frame(seconds);
  Input::main().begin_frame();
  UiRouter::main().process(Input::main().pointer());
  UiRouter::main().process_text(Input::main().typed());
  scenes_->run_start();
  scenes_->run_frame();
  RoutineScheduler::main().run_due();
  TweenManager::main().update();
  AdService::main().update();
  if (render_hook_) render_hook_();
  RoutineScheduler::main().run_end_of_frame();
  scenes_->run_end_of_frame();
}

void App::tap(float x, float y) {
  // Both events are queued before any frame runs, and one tap then costs two fixed frames of game
  // time.
  Input::main().inject_press(x, y);
  Input::main().inject_release(x, y);
  step(kFixedStep);
  step(kFixedStep);
}

// Registers the commands and state fields that do not depend on the game. A command returns an
// empty string on success and otherwise the reason it failed; a field writes its current value
// into the Json it is handed.
void App::register_platform_driver(HeadlessDriver& driver) {
  // One command runs a bounded number of frames, so a typo cannot hang a script for hours.
  const int max_frames = options_.max_command_frames;
  auto too_many = [max_frames] {
    return "more than " + std::to_string(max_frames) + " frames (" +
           std::to_string(static_cast<int>(max_frames * static_cast<double>(kFixedStep))) +
           " s) in one command";
  };
  driver.add_command("frames", "frames N", [this, max_frames, too_many](std::span<const std::string> a) -> std::string {
    int n = 0;
    if (a.size() != 1 || !parse_int(a[0], n) || n < 0) return "expected a frame count";
    if (n > max_frames) return too_many();
    // Zero is accepted and runs nothing.
    for (int i = 0; i < n; ++i) step(kFixedStep);
    return {};
  });
  driver.add_command("wait", "wait S", [this, max_frames, too_many](std::span<const std::string> a) -> std::string {
    float s = 0.f;
    if (a.size() != 1 || !parse_float(a[0], s) || s < 0.f) return "expected seconds";
    // In double: a float near its maximum divided by the step is past the range of an int.
    const double frames = std::ceil(static_cast<double>(s) / kFixedStep - 1e-4);
    if (frames > max_frames) return too_many();
    const int n = static_cast<int>(frames);
    for (int i = 0; i < n; ++i) step(kFixedStep);
    return {};
  });
  driver.add_command("scene", "scene NAME", [this](std::span<const std::string> a) -> std::string {
    if (a.size() != 1) return "expected a scene name";
    if (!scenes_->load(a[0])) return "no scene called " + a[0];
    return {};
  });
  driver.add_command("tap", "tap X Y", [this](std::span<const std::string> a) -> std::string {
    float x = 0.f, y = 0.f;
    if (a.size() != 2 || !parse_float(a[0], x) || !parse_float(a[1], y)) return "expected X Y";
    tap(x, y);
    return {};
  });
  // Both widget commands click through the router, as a tap would.
  auto widget = [this](UiCommand outcome, const char* kind, const std::string& name) -> std::string {
    switch (outcome) {
      case UiCommand::kDone:
        // A frame runs after a successful command, so the next state reply shows its effect.
        step(kFixedStep);
        return {};
      case UiCommand::kNotFound:
        return std::string("no shown ") + kind + " called " + name;
      case UiCommand::kNotInteractable:
        return std::string(kind) + " " + name + " is not interactable";
    }
    return {};
  };
  driver.add_command("press", "press NAME", [widget](std::span<const std::string> a) -> std::string {
    if (a.size() != 1) return "expected a button name";
    // As a tap at the button's centre: an advert or a panel over it takes the tap instead.
    if (std::string cover = press_cover(a[0]); !cover.empty()) return "button " + a[0] + " is covered by " + cover;
    return widget(UiRouter::main().click(a[0]), "button", a[0]);
  });
  driver.add_command("toggle", "toggle NAME on|off", [widget](std::span<const std::string> a) -> std::string {
    if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "expected a toggle name and on or off";
    return widget(UiRouter::main().set_toggle(a[0], a[1] == "on"), "toggle", a[0]);
  });
  driver.add_command("type", "type NAME TEXT", [widget](std::span<const std::string> a) -> std::string {
    if (a.empty()) return "expected an input field name and its text";
    std::string text;
    // The words are joined again with single spaces, so "type NAME" followed by nothing sets an
    // empty text.
    for (std::size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
    return widget(UiRouter::main().set_text(a[0], text), "input field", a[0]);
  });
  driver.add_command("ads", "ads interstitial|rewarded ready|none, ads close, ads finish [skipped]",
                     [](std::span<const std::string> a) -> std::string {
    // Looked up on each call, since the service may have been replaced after the command was
    // registered.
    auto* ads = dynamic_cast<ScriptedAdService*>(&AdService::main());
    if (!ads) return "the advert service is not scripted";
    if (a.size() == 2 && (a[0] == "interstitial" || a[0] == "rewarded") &&
        (a[1] == "ready" || a[1] == "none")) {
      ads->set_ready(a[0] == "interstitial" ? FullScreenAd::Interstitial : FullScreenAd::Rewarded,
                     a[1] == "ready");
      return {};
    }
    if (a.size() == 1 && a[0] == "close") return ads->close() ? "" : "no advert on screen";
    if ((a.size() == 1 || (a.size() == 2 && a[1] == "skipped")) && a[0] == "finish")
      return ads->finish(a.size() == 2) ? "" : "no rewarded video on screen";
    return "unknown advert command";
  });
  driver.add_command("key", "key NAME (an SDL key name, optionally after Ctrl+, Shift+ or Alt+)",
                     [this](std::span<const std::string> a) -> std::string {
    if (a.size() != 1) return "expected one key name";
    KeyPress press;
    if (!parse_key(a[0], press)) return "no key called " + a[0];
    // Refused as in press, so a script cannot drive the game behind an advert.
    if (advert_on_screen()) return "key " + a[0] + " not sent: an advert covers the screen";
    Input::main().inject_key(press.key, press.mods);
    step(kFixedStep);
    return {};
  });
  driver.add_command("prefs", "prefs int|float|text KEY VALUE",
                     [](std::span<const std::string> a) -> std::string {
    if (a.size() < 2) return "expected a type, a key and a value";
    const std::string& key = a[1];
    // Handled before the count check because a text may hold several words, or none, which stores
    // an empty text.
    if (a[0] == "text") {
      std::string value;
      for (std::size_t i = 2; i < a.size(); ++i) value += (i > 2 ? " " : "") + a[i];
      Preferences::main().set_text(key, value);
      return {};
    }
    if (a.size() != 3) return "expected one value";
    if (a[0] == "int") {
      int v = 0;
      if (!parse_int(a[2], v)) return "expected a whole number";
      Preferences::main().set_int(key, v);
      return {};
    }
    if (a[0] == "float") {
      float v = 0.f;
      if (!parse_float(a[2], v)) return "expected a number";
      Preferences::main().set_float(key, v);
      return {};
    }
    return "type must be int, float or text";
  });
  driver.add_command("state", "state", [&driver](std::span<const std::string> a) -> std::string {
    if (!a.empty()) return "state takes no arguments";
    // Flushed at once, so a program reading the output through a pipe gets its reply before it
    // sends the next command.
    driver.out() << driver.state_text() << '\n' << std::flush;
    return {};
  });
  driver.add_command("quit", "quit", [&driver](std::span<const std::string>) -> std::string {
    driver.request_quit();
    return {};
  });

  driver.add_field("frame", [](Json& v) { v = Time::frame_count(); });
  driver.add_field("time", [](Json& v) { v = Time::unscaled_time(); });
  // There may be no active scene, which is reported as an empty name.
  driver.add_field("scene", [this](Json& v) { v = scenes_->active() ? scenes_->active()->name() : ""; });
  driver.add_field("timescale", [](Json& v) { v = Time::time_scale(); });
  // Entries are keyed by node name, so when two shown widgets share a name the one visited last is
  // the one reported. The other interface fields work the same way.
  driver.add_field("buttons", [](Json& v) {
    v = Json::object();
    UiRouter::main().for_each_shown<Selectable>([&v](Selectable& s) { v[s.node().name()] = s.interactable(); });
  });
  // Where each shown button is, [x0, y0, x1, y1] in pixels, y down: what a finger taps.
  driver.add_field("button_screens", [](Json& v) {
    v = Json::object();
    UiRouter::main().for_each_shown<Selectable>([&v](Selectable& s) {
      const ScreenRect r = Rect::screen_rect_of(s.node());
      v[s.node().name()] = Json::array({r.min.x, r.min.y, r.max.x, r.max.y});
    });
  });
  driver.add_field("labels", [](Json& v) {
    v = Json::object();
    UiRouter::main().for_each_shown<Label>([&v](Label& l) { v[l.node().name()] = l.text(); });
  });
  driver.add_field("bars", [](Json& v) {
    v = Json::object();
    UiRouter::main().for_each_shown<Image>([&v](Image& i) {
      // Images that are not of the filled kind have no meaningful amount and are left out.
      if (i.filled()) v[i.node().name()] = i.fill_amount();
    });
  });
  driver.add_field("prefs", [](Json& v) {
    v = Json::object();
    for (const auto& [key, value] : Preferences::main().all()) v[key] = pref_value(value);
  });
  // Reading this field empties the recording, so each state reply carries only the cues since the
  // previous one. With another backend it stays an empty array. The events, adverts, links,
  // vibrations and log below are also taken, not just read.
  driver.add_field("cues", [this](Json& v) {
    v = Json::array();
    if (auto* rec = dynamic_cast<RecordingAudioBackend*>(audio_.get()))
      for (auto& cue : rec->take_cues()) v.push_back(cue);
  });
  driver.add_field("events", [](Json& v) {
    v = Json::array();
    if (auto* local = dynamic_cast<LocalAnalytics*>(&AnalyticsService::main()))
      for (auto& e : local->take_events()) v.push_back({{"name", e.name}, {"param", e.param}, {"value", e.value}});
  });
  driver.add_field("ads", [](Json& v) {
    v = Json::array();
    if (auto* ads = dynamic_cast<ScriptedAdService*>(&AdService::main()))
      for (auto& shown : ads->take_shown()) v.push_back(shown);
  });
  driver.add_field("links", [](Json& v) { v = take_opened_urls(); });
  driver.add_field("vibrations", [](Json& v) { v = Vibrator::main().take_count(); });
  driver.add_field("log", [](Json& v) {
    v = Json::array();
    for (auto& e : Log::capture().take()) v.push_back({{"level", e.level}, {"text", e.text}});
  });
}

// Platform entries are registered before the game's own.
void App::attach_driver(HeadlessDriver& driver) {
  register_platform_driver(driver);
  if (setup_.register_driver) setup_.register_driver(driver);
}

// Runs the commands from the script file, or from standard input when no script is given. Returns
// 1 when the game cannot start or the input cannot be read, 0 otherwise; a command that fails does
// not change the result here.
int App::run_headless() {
  HeadlessDriver driver(std::cout);
  attach_driver(driver);
  if (!start()) return 1;
  // The scene's first frame runs before the first command, so the board is built.
  step(kFixedStep);
  if (options_.script.empty()) {
    driver.run(std::cin);
    return driver.input_unreadable() ? 1 : 0;
  }
  // Reports to both the log and standard error, because the log can be read through the driver but
  // no more commands will come.
  auto refuse = [this](const std::string& why) {
    log_error("driver script {} {}", options_.script, why);
    std::cerr << "driver script " << options_.script << ' ' << why << '\n';
    return 1;
  };
  std::error_code ec;
  // On some systems a folder opens like a file and fails only when read, so it is tested first to
  // give a clear message. With the error code a failed lookup does not throw, and the open below
  // reports it.
  if (std::filesystem::is_directory(options_.script, ec)) return refuse("is a folder, not a file");
  std::ifstream script(options_.script, std::ios::binary);
  if (!script) return refuse("cannot be opened");
  driver.run(script);
  // Reaching the end of the file does not set bad(); only a real read error does.
  if (script.bad()) return refuse("could not be read to its end");
  return driver.input_unreadable() ? 1 : 0;
}

}  // namespace gt

namespace gt {

// The sooner of the next routine and the next tween change, at the current time scale.
double App::seconds_until_due() {
  const float scale = Time::time_scale();
  return std::min(RoutineScheduler::main().seconds_until_due(scale),
                  TweenManager::main().seconds_until_change(scale));
}

namespace {
// Where the window's size and place are kept between runs.
constexpr const char* kWindowKeys[] = {"WindowWidth", "WindowHeight", "WindowX", "WindowY"};

// The stored size and place, unless the command line gave a size.
void restore_window(AppOptions& options) {
  Preferences& prefs = Preferences::main();
  if (options.window_given) return;
  // Width and height are useful only as a pair, so one without the other is ignored.
  if (!prefs.has_key(kWindowKeys[0]) || !prefs.has_key(kWindowKeys[1])) return;
  const glm::ivec2 size{prefs.get_int(kWindowKeys[0], 0), prefs.get_int(kWindowKeys[1], 0)};
  // A damaged or odd value is ignored, never trusted with the window.
  if (size.x < 64 || size.y < 64 || size.x > 16384 || size.y > 16384) return;
  options.window = size;
  // The position is optional: without both coordinates the stored size is still used.
  if (prefs.has_key(kWindowKeys[2]) && prefs.has_key(kWindowKeys[3]))
    options.window_position = glm::ivec2{prefs.get_int(kWindowKeys[2], 0), prefs.get_int(kWindowKeys[3], 0)};
}

void remember_window(Window& window) {
  if (window.fullscreen()) return;  // the windowed size from before stays
  Preferences& prefs = Preferences::main();
  // Stores what restore_window() reads at the next start, under the same keys.
  const glm::ivec2 size = window.size(), at = window.position();
  prefs.set_int(kWindowKeys[0], size.x);
  prefs.set_int(kWindowKeys[1], size.y);
  prefs.set_int(kWindowKeys[2], at.x);
  prefs.set_int(kWindowKeys[3], at.y);
}

void log_first_frame(std::chrono::steady_clock::time_point began) {
  log_info("first frame drawn {} ms after start",
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());
}
}  // namespace

// Opens the window, starts the game and runs until the window closes or the screenshot is taken.
// Returns 1 when the window, the first scene or the saving of the screenshot fails.
int App::run_window() {
  using Clock = std::chrono::steady_clock;
  const auto began = Clock::now();
  std::string error;
  // A copy takes the stored size and place, so options_ keeps what the command line gave.
  AppOptions window_options = options_;
  restore_window(window_options);
  std::unique_ptr<GameWindow> window =
      GameWindow::open(window_options, setup_.icons ? setup_.icons() : std::vector<SpritePainting>{}, &error);
  if (!window) {
    std::cerr << "cannot open the game window: " << error << '\n';
    return 1;
  }
  window->attach(*this);
  // The driver's state fields, read by the page's test hook in the browser (nothing prints).
  auto state_fields = std::make_unique<HeadlessDriver>(std::cout);
  attach_driver(*state_fields);
  // The callback holds a plain pointer to the driver, so it is replaced by an empty one below,
  // before the driver is destroyed at the end of the call.
  host::expose_state([fields = state_fields.get()] { return fields->state_text(); });
  if (!start()) return 1;
  int exit_code = 0;
  if (!options_.screenshot.empty()) {
    // Screenshots run every frame at the fixed step and keep the last one.
    for (int frame = 1; window->pump_events(); ++frame) {
      window->frame(kFixedStep);
      if (frame == 1) log_first_frame(began);
      // With 3 frames asked for, the first two are drawn and presented, and the third is drawn and
      // saved without being presented. Zero or less still draws and saves one frame.
      if (frame >= options_.frames) {
        if (!window->save_screenshot(options_.screenshot)) exit_code = 1;
        break;
      }
      window->present();
    }
  } else {
    // Play draws on demand: a frame that would show the same picture is skipped and the loop
    // sleeps until an event, a timed routine or a delayed tween wants it.
    // On the heap, as the window: in the browser the loop goes on after this call's stack
    // is gone.
    auto loop = std::make_unique<FrameLoop>(*window);
    // The first turn runs on its own so that the time to the first picture can be logged; when it
    // returns false the loop is never entered.
    if (loop->run_once()) {
      log_first_frame(began);
      host::run_frame_loop([turn = loop.get()] { return turn->run_once(); });
    }
  }
  // A screenshot run is a made-up session: it leaves the player's window as it was.
  if (options_.screenshot.empty()) remember_window(window->window());
  window->detach();
  host::expose_state({});
  return exit_code;
}

}  // namespace gt
