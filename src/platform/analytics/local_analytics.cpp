#include "platform/analytics/local_analytics.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/assets/json.h"
#include "platform/log/log.h"

namespace gt {
namespace fs = std::filesystem;
namespace {

std::string utc_now_iso() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[40];
  std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
  return buffer;
}

DependencyStatus status_of_errno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return DependencyStatus::UnavailablePermission;
    case ENOENT:
    case ENOTDIR:
      return DependencyStatus::UnavailableMissing;
    default:
      return DependencyStatus::UnavailableOther;
  }
}

}  // namespace

LocalAnalytics::LocalAnalytics(fs::path data_dir) : dir_(std::move(data_dir)) {}

LocalAnalytics::~LocalAnalytics() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(workers_mutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
  if (out_ != nullptr) std::fclose(out_);
}

fs::path LocalAnalytics::file() const { return dir_.empty() ? fs::path() : dir_ / kFileName; }

DependencyStatus LocalAnalytics::check(const fs::path& data_dir) {
  if (data_dir.empty()) return DependencyStatus::UnavailableMissing;
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  errno = 0;
  std::FILE* f = std::fopen((data_dir / kFileName).c_str(), "a");
  if (f == nullptr) return status_of_errno(errno);
  std::fclose(f);
  return DependencyStatus::Available;
}

void LocalAnalytics::check_dependencies_async(DependencyCallback on_done) {
  std::lock_guard lock(workers_mutex_);
  workers_.emplace_back([dir = dir_, on_done = std::move(on_done)] {
    DependencyStatus status = check(dir);
    if (on_done) on_done(status);
  });
}

void LocalAnalytics::start_default_app() {
  std::lock_guard lock(mutex_);
  if (started_) return;
  if (dir_.empty()) {
    log_error("Analytics cannot start: no data folder");
    return;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  errno = 0;
  out_ = std::fopen(file().c_str(), "a");
  if (out_ == nullptr) {
    log_error("Analytics cannot open {} for appending: {}", file().string(), std::generic_category().message(errno));
    return;
  }
  started_ = true;
  for (const std::string& line : pending_) append_line(line);
  pending_.clear();
  pending_.shrink_to_fit();
}

bool LocalAnalytics::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

void LocalAnalytics::log_event(std::string_view name, std::string_view param, std::int32_t value) {
  nlohmann::ordered_json event;
  event["name"] = name;
  event["param"] = param;
  event["value"] = value;
  event["time"] = utc_now_iso();
  // Names come from game code, but a stray byte must not make the line invalid JSON.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  std::lock_guard lock(mutex_);
  if (kept_.size() >= kMaxKept) kept_.pop_front();
  kept_.push_back(AnalyticsEvent{std::string(name), std::string(param), value});
  if (started_)
    append_line(line);
  else if (pending_.size() < kMaxPending)
    pending_.push_back(std::move(line));
}

std::vector<AnalyticsEvent> LocalAnalytics::take_events() {
  std::lock_guard lock(mutex_);
  std::vector<AnalyticsEvent> out(std::make_move_iterator(kept_.begin()),
                                  std::make_move_iterator(kept_.end()));
  kept_.clear();
  return out;
}

// Caller holds mutex_. Flushed per line so that a crash keeps every event already logged.
void LocalAnalytics::append_line(const std::string& line) {
  bool ok = std::fputs(line.c_str(), out_) >= 0 && std::fputc('\n', out_) != EOF &&
            std::fflush(out_) == 0;
  if (!ok && !write_failed_) {
    log_error("Analytics cannot write to {}: {}", file().string(), std::generic_category().message(errno));
  }
  write_failed_ = !ok;
}

}  // namespace gt
