#pragma once
// The game's own adverts, offline: full-screen promotions drawn by its interface on a canvas
// above everything else. A bottom banner; an interstitial with a visible countdown before its
// close button appears; a rewarded video with a progress bar and a close button (closing
// before the end earns nothing). Each advert takes a real while to load after start-up and
// after it was shown. Reports go through the AdService queue, so they reach the game on the
// main thread. While a full-screen advert is up it takes the whole pointer, as on a phone:
// the window loop hands taps to tap() instead of the game. Main thread.

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/ads/ad_service.h"
#include "platform/core/behaviour.h"

namespace gt {

class Button;
class Image;
class Label;
class Rect;
class Scene;

struct HouseAdDef {
  /// Real seconds an advert takes to become ready after start-up and after each showing.
  float interstitial_load_seconds = 2.f;
  float rewarded_load_seconds = 3.f;
  /// Real seconds the interstitial counts down before its close button appears.
  float interstitial_countdown_seconds = 5.f;
  /// Real seconds the rewarded video runs.
  float rewarded_seconds = 15.f;
  /// The sort order of the adverts' canvas (above the game's).
  int canvas_order = 1000;
};

class HouseAdService final : public AdService {
 public:
  explicit HouseAdService(HouseAdDef def = {});
  /// Removes the adverts' interface.
  ~HouseAdService() override;

  bool has_consent_record() const override { return consent_.has_value(); }
  bool consent() const override { return consent_.value_or(false); }
  void set_consent(bool granted) override { consent_ = granted; }
  /// Builds the interface in the kept scene of the running SceneManager and starts loading.
  void initialise() override;
  bool is_initialised() const { return initialised_; }

  void show_banner(BannerPosition position) override;
  void hide_banner() override;
  bool is_banner_shown() const override { return banner_shown_; }

  void load_interstitial() override;
  bool is_interstitial_ready() const override { return interstitial_ready_; }
  bool show_interstitial(ClosedCallback on_closed) override;

  void load_rewarded() override;
  bool is_rewarded_ready() const override { return rewarded_ready_; }
  bool show_rewarded(FinishedCallback on_finished, ClosedCallback on_closed = {}) override;

  /// Advances loading, the countdown and the video by `seconds` of real time. Called every
  /// frame by a behaviour on the adverts' canvas.
  void tick(float seconds);

  /// The full-screen advert on screen, if any.
  std::optional<FullScreenAd> on_screen() const { return on_screen_; }
  /// True while a full-screen advert takes the pointer.
  bool captures_pointer() const { return on_screen_.has_value(); }
  /// A tap at screen pixel `point` while an advert is up: clicks its close button when the
  /// tap is on it and it is shown. True when the tap closed the advert.
  bool tap(glm::vec2 point);

  /// Parts of the interface, for tests and the window loop (null before initialise()).
  Button* close_button() const;
  Label* countdown_label() const;
  Image* progress_fill() const;
  Node* banner_node() const;
  Node* full_screen_node() const;

 private:
  void build(Scene& scene);
  void close();
  void refresh_texts();

  HouseAdDef def_;
  std::optional<bool> consent_;
  bool initialised_ = false;
  bool banner_shown_ = false;
  bool interstitial_ready_ = false;
  bool rewarded_ready_ = false;
  std::optional<float> interstitial_load_left_;
  std::optional<float> rewarded_load_left_;

  std::optional<FullScreenAd> on_screen_;
  float shown_for_ = 0.f;
  int shown_countdown_ = -1;
  int shown_remaining_ = -1;
  ClosedCallback on_closed_;
  FinishedCallback on_finished_;

  Ref<Behaviour> root_;  // the canvas, whose node is the root of the interface
  Ref<Rect> banner_;
  Ref<Rect> full_;
  Ref<Label> title_;
  Ref<Label> subtitle_;
  Ref<Label> countdown_;
  Ref<Button> close_;
  Ref<Rect> bar_;
  Ref<Image> fill_;
};

}  // namespace gt
