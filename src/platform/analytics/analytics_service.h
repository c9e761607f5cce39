#pragma once
// The analytics service the game reports its events to. Implementations are safe to call from
// any thread: the start-up check completes on a worker thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace gt {

/// The outcome of the dependency check.
enum class DependencyStatus {
  Available,
  UnavailableMissing,     // nowhere to write: no data folder
  UnavailablePermission,  // the folder or file refuses writing
  UnavailableOther,
};

/// "available", "unavailable_missing", "unavailable_permission" or "unavailable_other".
std::string_view dependency_status_name(DependencyStatus status);

/// One logged event: a name and one integer parameter.
struct AnalyticsEvent {
  std::string name;
  std::string param;
  std::int32_t value = 0;
  bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsService {
 public:
  /// Runs once on the worker thread that finished the check (not the main thread).
  using DependencyCallback = std::function<void(DependencyStatus)>;

  virtual ~AnalyticsService() = default;

  /// Starts checking that the service can work and returns at once; `on_done` receives the
  /// status on a worker thread. Any thread.
  virtual void check_dependencies_async(DependencyCallback on_done) = 0;
  /// Obtains the service's default app, which completes start-up. Any thread.
  virtual void start_default_app() = 0;
  /// Whether start-up has completed. Any thread.
  virtual bool started() const = 0;
  /// Reports one event; fire and forget, never fails visibly. Any thread.
  virtual void log_event(std::string_view name, std::string_view param, std::int32_t value) = 0;

  /// The app's service. Until the app installs one, a local service without a data folder
  /// (its events stay in memory).
  static AnalyticsService& main();
  /// Replaces the app's service. Main thread, while no other thread uses the old one.
  static void set_main(std::unique_ptr<AnalyticsService> service);
};

}  // namespace gt
