/*
 * Keeps the newest log lines in a bounded queue, with one mutex guarding every access.
 */
#include "platform/log/log_capture.h"

namespace gt {

void LogCapture::add(std::string_view level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (entries_.size() >= kMaxEntries) entries_.pop_front();
  entries_.push_back(LogEntry{std::string(level), std::string(text)});
}

std::vector<LogEntry> LogCapture::take() {
  std::lock_guard lock(mutex_);
  std::vector<LogEntry> out(std::make_move_iterator(entries_.begin()),
                            std::make_move_iterator(entries_.end()));
  // Moving out leaves emptied entries behind; without this the next take would return them.
  entries_.clear();
  return out;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace gt
