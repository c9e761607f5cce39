#pragma once
// Log lines kept in memory so that tests and the headless driver can read what was logged.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

/// One captured log line: `level` is "trace", "debug", "info", "warning", "error" or
/// "critical"; `text` is the message without time stamp or level prefix.
struct LogEntry {
  std::string level;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

class LogCapture {
 public:
  /// Oldest entries are dropped beyond this, so an app that never takes stays bounded.
  static constexpr std::size_t kMaxEntries = 10000;

  /// Records one line. Any thread.
  void add(std::string_view level, std::string_view text);
  /// The entries recorded since the previous take, oldest first. Any thread.
  std::vector<LogEntry> take();
  /// Drops everything recorded so far. Any thread.
  void clear();

 private:
  std::mutex mutex_;
  std::deque<LogEntry> entries_;
};

}  // namespace gt
