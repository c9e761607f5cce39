#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/analytics/local_analytics.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <chrono>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "platform/assets/json.h"
#include "platform/log/log.h"
#include "platform/host/host.h"

namespace gt {
namespace fs = std::filesystem;
namespace {

// Writes the current UTC time into `buffer`; returns the text written.
std::string_view utc_now_iso(char (&buffer)[40]) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
  int tail = std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
  return {buffer, n + static_cast<std::size_t>(tail > 0 ? tail : 0)};
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A JSON string of ASCII text, escaped, into a fixed buffer (no heap for ordinary events).
void append_json_string(fmt::memory_buffer& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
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

LocalAnalytics::LocalAnalytics(fs::path data_dir) : dir_(std::move(data_dir)) { kept_.reserve(kMaxKept); }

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

namespace {
// Opens `file` for appending only when it is (or becomes) a regular file: a FIFO under the
// log's name would block the open until a reader came, and the quit joins this thread. Sets
// errno on failure.
std::FILE* open_for_append(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, "a");
  if (f == nullptr) ::close(fd);
  return f;
}
}  // namespace

DependencyStatus LocalAnalytics::check(const fs::path& data_dir) {
  if (data_dir.empty()) return DependencyStatus::UnavailableMissing;
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  errno = 0;
  std::FILE* f = open_for_append(data_dir / kFileName);
  if (f == nullptr) return status_of_errno(errno);
  std::fclose(f);
  return DependencyStatus::Available;
}

void LocalAnalytics::check_dependencies_async(DependencyCallback on_done) {
  auto job = [dir = dir_, on_done = std::move(on_done)] {
    DependencyStatus status = check(dir);
    if (on_done) on_done(status);
  };
  if constexpr (!host::kThreads) return job();
  std::lock_guard lock(workers_mutex_);
  workers_.emplace_back(std::move(job));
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
  out_ = open_for_append(file());
  if (out_ == nullptr) {
    log_error("Analytics cannot open {} for appending: {}", file().string(),
              errno == EINVAL || errno == ENXIO ? std::string("not a regular file")
                                                : std::generic_category().message(errno));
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
  char time_text[40];
  const std::string_view time = utc_now_iso(time_text);
  fmt::memory_buffer line;  // inline storage: an ordinary event formats without the heap
  if (is_ascii(name) && is_ascii(param)) {
    fmt::format_to(std::back_inserter(line), "{{\"name\":");
    append_json_string(line, name);
    fmt::format_to(std::back_inserter(line), ",\"param\":");
    append_json_string(line, param);
    fmt::format_to(std::back_inserter(line), ",\"value\":{},\"time\":\"{}\"}}", value, time);
  } else {
    // Names come from game code, but a stray byte must not make the line invalid JSON.
    nlohmann::ordered_json event;
    event["name"] = name;
    event["param"] = param;
    event["value"] = value;
    event["time"] = time;
    std::string text = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line.append(text.data(), text.data() + text.size());
  }
  const std::string_view text(line.data(), line.size());

  std::lock_guard lock(mutex_);
  // Bounded without giving memory back, so keeping an event allocates nothing once warm.
  if (kept_.size() >= kMaxKept) kept_.erase(kept_.begin(), kept_.begin() + static_cast<long>(kMaxKept / 2));
  kept_.push_back(AnalyticsEvent{std::string(name), std::string(param), value});
  if (started_)
    append_line(text);
  else if (pending_.size() < kMaxPending)
    pending_.emplace_back(text);
}

std::vector<AnalyticsEvent> LocalAnalytics::take_events() {
  std::lock_guard lock(mutex_);
  std::vector<AnalyticsEvent> out(std::make_move_iterator(kept_.begin()),
                                  std::make_move_iterator(kept_.end()));
  kept_.clear();  // keeps its capacity
  return out;
}

// Caller holds mutex_. Flushed per line so that a crash keeps every event already logged.
void LocalAnalytics::append_line(std::string_view line) {
  bool ok = std::fwrite(line.data(), 1, line.size(), out_) == line.size() && std::fputc('\n', out_) != EOF &&
            std::fflush(out_) == 0;
  if (!ok && !write_failed_) {
    log_error("Analytics cannot write to {}: {}", file().string(), std::generic_category().message(errno));
  }
  write_failed_ = !ok;
}

}  // namespace gt
