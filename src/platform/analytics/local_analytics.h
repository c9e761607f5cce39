#pragma once
// The analytics service of this game: one JSON line per event in analytics.jsonl in the data
// folder, {"name":..,"param":..,"value":..,"time":"<UTC ISO 8601>"}. Events logged before
// start-up completes are held in memory and written when it does. Every call takes one lock,
// so any thread may call.

#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics_service.h"

namespace gt {

class LocalAnalytics final : public AnalyticsService {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";
  /// Events held back before start-up; later ones are dropped until the file is open.
  static constexpr std::size_t kMaxPending = 1000;
  /// Events kept for take_events(); the oldest go first, so an app that never takes stays bounded.
  static constexpr std::size_t kMaxKept = 4096;

  /// `data_dir` empty: nothing is ever written and the check reports UnavailableMissing.
  explicit LocalAnalytics(std::filesystem::path data_dir);
  /// Waits for any running check, so its callback never outlives the service.
  ~LocalAnalytics() override;

  /// Reports Available when the file can be opened for appending (creating the folder when
  /// missing), a failure status otherwise.
  void check_dependencies_async(DependencyCallback on_done) override;
  /// Opens the file for appending and writes the held-back events; one error when it cannot.
  void start_default_app() override;
  bool started() const override;
  void log_event(std::string_view name, std::string_view param, std::int32_t value) override;

  /// The events logged since the previous take, oldest first (whether or not they reached the
  /// file). Any thread.
  std::vector<AnalyticsEvent> take_events();
  /// The events file; empty without a data folder.
  std::filesystem::path file() const;

 private:
  static DependencyStatus check(const std::filesystem::path& data_dir);
  void append_line(std::string_view line);

  const std::filesystem::path dir_;
  mutable std::mutex mutex_;
  std::FILE* out_ = nullptr;
  bool started_ = false;
  bool write_failed_ = false;
  std::vector<std::string> pending_;
  std::vector<AnalyticsEvent> kept_;

  std::mutex workers_mutex_;
  std::vector<std::thread> workers_;
};

}  // namespace gt
