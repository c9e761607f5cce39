#pragma once
// The app's one log API: engine, game and tools log through these helpers, and spdlog stays
// inside log.cpp (a direct spdlog call would still land in the same log: it is the default logger).
// Every function here is safe to call from any thread.

#include <fmt/format.h>

#include <string_view>

#include "platform/log/log_capture.h"

namespace gt {

enum class LogLevel { Trace, Debug, Info, Warning, Error, Critical };

struct LogOptions {
  /// Lines below this level are dropped everywhere.
  LogLevel level = LogLevel::Info;
  /// Human-readable lines on standard error (standard output belongs to the headless driver).
  bool console = true;
  /// Keep lines in Log::capture() for tests and the headless driver.
  bool capture = true;
};

class Log {
 public:
  /// Reconfigures the log. Without a call the log runs with the default options.
  static void init(const LogOptions& options);
  /// The in-memory capture; filled while LogOptions::capture is on.
  static LogCapture& capture();
  /// Whether a line of `level` would be written anywhere.
  static bool enabled(LogLevel level);
  /// Writes one preformatted line.
  static void write(LogLevel level, std::string_view text);
  /// Formats into a stack buffer first, so short lines do not allocate before the sinks.
  static void vwrite(LogLevel level, fmt::string_view format, fmt::format_args args);
};

template <class... Args>
void log_debug(fmt::format_string<Args...> format, Args&&... args) {
  if (Log::enabled(LogLevel::Debug))
    Log::vwrite(LogLevel::Debug, format, fmt::make_format_args(args...));
}

template <class... Args>
void log_info(fmt::format_string<Args...> format, Args&&... args) {
  if (Log::enabled(LogLevel::Info))
    Log::vwrite(LogLevel::Info, format, fmt::make_format_args(args...));
}

template <class... Args>
void log_warning(fmt::format_string<Args...> format, Args&&... args) {
  if (Log::enabled(LogLevel::Warning))
    Log::vwrite(LogLevel::Warning, format, fmt::make_format_args(args...));
}

template <class... Args>
void log_error(fmt::format_string<Args...> format, Args&&... args) {
  if (Log::enabled(LogLevel::Error))
    Log::vwrite(LogLevel::Error, format, fmt::make_format_args(args...));
}

}  // namespace gt
