/*
 * Plays the game's own adverts: a banner strip, and one full-screen panel shared by interstitials
 * and rewarded videos, with loading imitated by timers. initialise() builds the nodes hidden and
 * starts both loads; a ticker on the root node then feeds real frame time to tick(), which
 * finishes loads and advances the advert on screen. A show call uses up its ready flag and keeps
 * the callbacks, and close() posts them for update() to deliver and starts loading the next advert
 * of the same kind.
 */
#include "platform/ads/house_ad_service.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"

namespace gt {
namespace {

// Drives the service from the frame loop in real time, so adverts run while the game is paused.
class HouseAdTicker : public Behaviour {
 public:
  HouseAdService* service = nullptr;

 protected:
  void on_frame() override {
    // Tall screens fit the width, wider ones the height, as the game's own canvases do.
    if (auto* scaler = node().get<CanvasScaler>()) {
      glm::vec2 screen = Canvas::screen_size();
      // 0.5625 is the reference 1080 / 1920. A 1080 x 2400 screen gives 0.45 and matches the
      // width; a 1536 x 2048 one gives 0.75 and matches the height.
      scaler->set_match(screen.x / screen.y < 0.5625f ? 0.f : 1.f);
    }
    if (service) service->tick(Time::unscaled_delta_time());
  }
};

Rect& place(Node& n, glm::vec2 anchor_min, glm::vec2 anchor_max, glm::vec2 pivot, glm::vec2 position,
            glm::vec2 size) {
  Rect& r = n.add<Rect>();
  r.set_anchors(anchor_min, anchor_max);
  r.set_pivot(pivot);
  r.set_size_delta(size);
  r.set_anchored_position(position);
  return r;
}

Label& text(Scene& s, Node& parent, const char* name, const std::string& value, int size, glm::vec2 position,
            glm::vec2 box, glm::vec4 color = glm::vec4(1.f)) {
  Node& n = s.create_node(name, &parent);
  place(n, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
  Label& l = n.add<Label>();
  l.set_text(value);
  l.set_font_size(size);
  l.set_color(color);
  l.set_raycast_target(false);
  return l;
}

Image& image(Node& n, const char* sprite, glm::vec4 color) {
  Image& i = n.add<Image>();
  i.set_sprite(sprite);
  i.set_color(color);
  return i;
}

}  // namespace

HouseAdService::HouseAdService(HouseAdDef def) : def_(def) {}

HouseAdService::~HouseAdService() {
  if (Behaviour* root = root_.get()) {
    // The ticker holds a raw pointer to this service, so it is cut first; on_frame() then does
    // nothing should it still run before the node is gone.
    if (auto* ticker = root->node().get<HouseAdTicker>()) ticker->service = nullptr;
    root->node().destroy();
  }
}

void HouseAdService::initialise() {
  if (initialised_) return;
  // Set before the build, so a repeated call never makes a second set of nodes. The load methods
  // below also require it.
  initialised_ = true;
  if (SceneManager* scenes = SceneManager::main()) {
    build(scenes->kept());
  } else {
    log_error("house ads: no scene manager to show adverts in; adverts stay off");
    return;
  }
  load_interstitial();
  load_rewarded();
}

void HouseAdService::build(Scene& s) {
  Node& root = s.create_node("HouseAds");
  Canvas& canvas = root.add<Canvas>();
  canvas.set_sort_order(def_.canvas_order);
  auto& scaler = root.add<CanvasScaler>();
  scaler.set_reference_resolution({1080.f, 1920.f});
  scaler.set_match(1.f);
  root.add<HouseAdTicker>().service = this;
  // This reference lets the destructor find the whole tree; the banner and the full-screen panel
  // are hidden separately, so the root and its ticker stay active.
  root_ = &canvas;

  // The banner: a strip along the bottom edge.
  Node& banner = s.create_node("HouseBanner", &root);
  // Anchored from the left edge to the right with no extra width, so it spans the screen at 150
  // units high. show_banner() moves it to the other edge when asked.
  banner_ = &place(banner, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 150.f});
  image(banner, "", {0.07f, 0.09f, 0.2f, 0.94f}).set_raycast_target(false);
  Node& tag_node = s.create_node("Tag", &banner);
  place(tag_node, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {30.f, 0.f}, {90.f, 56.f});
  image(tag_node, "rounded", {0.98f, 0.75f, 0.2f, 1.f}).set_raycast_target(false);
  Label& tag = text(s, tag_node, "TagText", "AD", 34, {0.f, 0.f}, {90.f, 56.f}, {0.15f, 0.1f, 0.f, 1.f});
  tag.set_raycast_target(false);
  text(s, banner, "BannerText", "Glass Tubes  -  new puzzles every day", 46, {50.f, 0.f}, {860.f, 130.f});
  banner.hide();

  // Full-screen adverts share one panel; the rewarded video adds its progress bar.
  Node& full = s.create_node("HouseFullScreen", &root);
  full_ = &place(full, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  // Unlike the decorative images, this one stays a raycast target, so presses on the advert do not
  // reach what lies under it.
  image(full, "", {0.04f, 0.06f, 0.16f, 0.97f});
  Node& art = s.create_node("Art", &full);
  place(art, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 160.f}, {520.f, 520.f});
  image(art, "glow", {0.35f, 0.65f, 1.f, 0.55f}).set_raycast_target(false);
  Node& play = s.create_node("Play", &art);
  place(play, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {220.f, 220.f});
  image(play, "play", {1.f, 1.f, 1.f, 0.95f}).set_raycast_target(false);
  title_ = &text(s, full, "Title", "GLASS TUBES", 110, {0.f, 620.f}, {1000.f, 160.f});
  subtitle_ = &text(s, full, "Subtitle", "Sort every colour into its own tube", 52, {0.f, -260.f},
                    {1000.f, 100.f}, {0.8f, 0.88f, 1.f, 1.f});
  countdown_ = &text(s, full, "Countdown", "", 48, {0.f, -460.f}, {1000.f, 90.f}, {1.f, 0.85f, 0.4f, 1.f});

  Node& bar = s.create_node("Progress", &full);
  bar_ = &place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -360.f}, {820.f, 54.f});
  image(bar, "pill", {1.f, 1.f, 1.f, 0.18f}).set_raycast_target(false);
  Node& fill = s.create_node("Fill", &bar);
  place(fill, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  fill_ = &image(fill, "pill", {0.35f, 0.9f, 0.5f, 1.f});
  fill_->set_raycast_target(false);
  fill_->set_fill_amount(0.f);

  Node& close = s.create_node("HouseClose", &full);
  place(close, {1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-40.f, -60.f}, {140.f, 140.f});
  image(close, "close", glm::vec4(1.f));
  close_ = &close.add<Button>();
  // Capturing this is sound because the destructor destroys the root, and the button with it.
  close_->on_click.add([this] { this->close(); });
  full.hide();
}

void HouseAdService::show_banner(BannerPosition position) {
  // A second call leaves the banner where it is, even when it asks for the other edge;
  // hide_banner() must come first to move it.
  if (banner_shown_) return;
  Rect* banner = banner_.get();
  if (!banner) return;
  banner_shown_ = true;
  // The strip sits on the edge asked for.
  float edge = position == BannerPosition::Bottom ? 0.f : 1.f;
  banner->set_anchors({0.f, edge}, {1.f, edge});
  // The pivot follows the edge so the strip lies inside the screen: Top gives anchor and pivot y
  // of 1, and the strip hangs down from the top.
  banner->set_pivot({0.5f, edge});
  banner->set_anchored_position({0.f, 0.f});
  banner->node().show();
}

void HouseAdService::hide_banner() {
  banner_shown_ = false;
  if (Rect* banner = banner_.get()) banner->node().hide();
}

void HouseAdService::load_interstitial() {
  // The timer is set only while it is empty, so asking again during a load does not start the wait
  // over, and asking with an advert ready changes nothing.
  if (!initialised_ || interstitial_ready_ || interstitial_load_left_) return;
  interstitial_load_left_ = def_.interstitial_load_seconds;
}

void HouseAdService::load_rewarded() {
  if (!initialised_ || rewarded_ready_ || rewarded_load_left_) return;
  rewarded_load_left_ = def_.rewarded_load_seconds;
}

bool HouseAdService::show_interstitial(ClosedCallback on_closed) {
  // One advert at a time: on_screen_ is set from a show call until close(), whichever kind is
  // shown. A refused call still posts its callback, so the caller hears back at the next update().
  if (!interstitial_ready_ || on_screen_ || !full_) {
    if (on_closed) post(std::move(on_closed));
    return false;
  }
  interstitial_ready_ = false;
  on_screen_ = FullScreenAd::Interstitial;
  on_closed_ = std::move(on_closed);
  // close() posts whichever callbacks are set, and an interstitial has no reward to report.
  on_finished_ = nullptr;
  shown_for_ = 0.f;
  if (Label* t = subtitle_.get()) t->set_text("Sort every colour into its own tube");
  if (Rect* bar = bar_.get()) bar->node().hide();
  // Stays hidden until refresh_texts() has counted down to zero, so an interstitial cannot be
  // closed early.
  if (Button* c = close_.get()) c->node().hide();
  full_->node().show();
  // Writes the opening count now, not a frame later; with a countdown of zero it also shows the
  // close button at once.
  refresh_texts();
  return true;
}

bool HouseAdService::show_rewarded(FinishedCallback on_finished, ClosedCallback on_closed) {
  if (!rewarded_ready_ || on_screen_ || !full_) {
    // Finished is posted before closed, the same order close() uses, and update() keeps that
    // order.
    if (on_finished) post([cb = std::move(on_finished)] { cb(false); });
    if (on_closed) post(std::move(on_closed));
    return false;
  }
  rewarded_ready_ = false;
  on_screen_ = FullScreenAd::Rewarded;
  on_finished_ = std::move(on_finished);
  on_closed_ = std::move(on_closed);
  shown_for_ = 0.f;
  if (Label* t = subtitle_.get()) t->set_text("Your reward is yours, even if you close early");
  if (Rect* bar = bar_.get()) bar->node().show();
  if (Image* f = fill_.get()) f->set_fill_amount(0.f);
  // Closing is always allowed; before the end it earns nothing.
  if (Button* c = close_.get()) c->node().show();
  full_->node().show();
  refresh_texts();
  return true;
}

void HouseAdService::refresh_texts() {
  Label* label = countdown_.get();
  if (!label || !on_screen_) return;
  if (*on_screen_ == FullScreenAd::Interstitial) {
    // Rounds up, so the last part of a second still reads 1. The small margin absorbs float error:
    // with 5 s to wait and 1 s shown, the value just under 4 rounds to 4, while a sum slightly
    // short of 1 s would otherwise still read 5.
    int left = static_cast<int>(std::ceil(def_.interstitial_countdown_seconds - shown_for_ - 1e-4f));
    // The label is rewritten only when the whole second changes, although this runs on each tick.
    if (left == shown_countdown_) return;
    shown_countdown_ = left;
    label->set_text(left > 0 ? fmt::format("Close in {}", left) : "");
    if (left <= 0)
      if (Button* c = close_.get()) c->node().show();
    return;
  }
  // A video of zero length counts as complete, which also avoids dividing by zero. The bar moves
  // on each tick, ahead of the early return below that spares the text.
  float progress = def_.rewarded_seconds > 0.f ? std::min(shown_for_ / def_.rewarded_seconds, 1.f) : 1.f;
  if (Image* f = fill_.get()) f->set_fill_amount(progress);
  int left = static_cast<int>(std::ceil(def_.rewarded_seconds - shown_for_ - 1e-4f));
  if (left == shown_remaining_) return;
  shown_remaining_ = left;
  label->set_text(left > 0 ? fmt::format("Reward in {} s", left) : "Reward earned!");
}

void HouseAdService::tick(float seconds) {
  // Written as a negated test so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0.f)) return;
  auto advance = [seconds](std::optional<float>& left, bool& ready) {
    // An empty timer means no load is under way. One that runs out is emptied as its flag is set,
    // so a kind is never both loading and ready.
    if (!left) return;
    *left -= seconds;
    if (*left <= 0.f) {
      left.reset();
      ready = true;
    }
  };
  advance(interstitial_load_left_, interstitial_ready_);
  advance(rewarded_load_left_, rewarded_ready_);
  if (on_screen_) {
    shown_for_ += seconds;
    refresh_texts();
  }
}

void HouseAdService::close() {
  if (!on_screen_) return;
  const FullScreenAd kind = *on_screen_;
  // Uses the same margin as the countdown, so the reward is granted exactly when the label would
  // have reached zero. With 15 s to watch, closing at 14 s reports false and at 15 s reports true.
  const bool rewarded = kind == FullScreenAd::Rewarded && shown_for_ + 1e-4f >= def_.rewarded_seconds;
  // Off the screen before the reports run, so they may show the next advert.
  on_screen_.reset();
  // No advert opens on a count of -1, so the next one writes its label even if it starts from the
  // number this one ended on.
  shown_countdown_ = shown_remaining_ = -1;
  if (Rect* full = full_.get()) full->node().hide();
  // Only queued here; the callbacks run at the next update(), after this method has finished
  // changing the state.
  if (auto cb = std::move(on_finished_)) post([cb = std::move(cb), rewarded] { cb(rewarded); });
  if (auto cb = std::move(on_closed_)) post(std::move(cb));
  // A moved-from std::function has an unspecified value, so both are emptied explicitly before the
  // next show.
  on_finished_ = nullptr;
  on_closed_ = nullptr;
  if (kind == FullScreenAd::Interstitial) load_interstitial();
  else load_rewarded();
}

bool HouseAdService::tap(glm::vec2 point) {
  Button* c = close_.get();
  // An inactive close button takes no tap, which covers an interstitial still counting down.
  if (!on_screen_ || !c || !c->is_active()) return false;
  if (!Rect::screen_rect_of(c->node()).contains(point)) return false;
  return c->click();
}

// These accessors give null until initialise() has built the nodes, so callers must check.
Button* HouseAdService::close_button() const { return close_.get(); }
Label* HouseAdService::countdown_label() const { return countdown_.get(); }
Image* HouseAdService::progress_fill() const { return fill_.get(); }
Node* HouseAdService::banner_node() const { return banner_ ? &banner_->node() : nullptr; }
Node* HouseAdService::full_screen_node() const { return full_ ? &full_->node() : nullptr; }

}  // namespace gt
