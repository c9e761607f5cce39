#pragma once
// The ad service the advert policy talks to. Calls come from the main thread; the service's
// closed and finished reports are queued and delivered on the main thread by update(), which
// the frame loop calls once per frame.

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace gt {

enum class BannerPosition { Bottom, Top };
/// The full-screen adverts, which have a readiness of their own.
enum class FullScreenAd { Interstitial, Rewarded };

/// "interstitial" or "rewarded".
std::string_view full_screen_ad_name(FullScreenAd kind);

class AdService {
 public:
  using ClosedCallback = std::function<void()>;
  /// `rewarded` is false when the video was skipped or closed before its end.
  using FinishedCallback = std::function<void(bool rewarded)>;

  AdService() = default;
  virtual ~AdService() = default;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  /// Whether the user's consent was ever recorded (either way).
  virtual bool has_consent_record() const = 0;
  /// The recorded consent; false when none was recorded.
  virtual bool consent() const = 0;
  /// Records the user's consent.
  virtual void set_consent(bool granted) = 0;
  /// Starts the service; adverts may be requested after this.
  virtual void initialise() = 0;

  /// Puts a standard banner on screen; a banner already shown stays as it is.
  virtual void show_banner(BannerPosition position) = 0;
  virtual void hide_banner() = 0;
  virtual bool is_banner_shown() const = 0;

  /// Asks for an interstitial to be made ready.
  virtual void load_interstitial() = 0;
  virtual bool is_interstitial_ready() const = 0;
  /// Shows a ready interstitial; `on_closed` is reported once when it leaves the screen.
  /// Not ready (or another advert on screen): nothing is shown, false is returned, and
  /// `on_closed` is still reported at the next update() so that no caller waits forever.
  virtual bool show_interstitial(ClosedCallback on_closed) = 0;

  /// Asks for a rewarded video to be made ready.
  virtual void load_rewarded() = 0;
  virtual bool is_rewarded_ready() const = 0;
  /// Shows a ready rewarded video. `on_finished(rewarded)` is reported once when the video
  /// ends or is closed, then `on_closed`. Not ready (or another advert on screen): nothing is
  /// shown, false is returned and both are reported at the next update() with rewarded false.
  virtual bool show_rewarded(FinishedCallback on_finished, ClosedCallback on_closed = {}) = 0;

  /// Delivers the reports queued since the previous call, in order. Reports queued by these
  /// callbacks wait for the next call. Main thread (the frame loop).
  void update();

  /// The app's service. Until the app installs one, a scripted service with nothing ready.
  static AdService& main();
  /// Replaces the app's service. Main thread.
  static void set_main(std::unique_ptr<AdService> service);

 protected:
  /// Queues a report for the main thread. Any thread.
  void post(std::function<void()> report);

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace gt
