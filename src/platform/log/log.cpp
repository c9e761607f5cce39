/*
 * Sends each line through one spdlog logger into a distributing sink, which passes it to the
 * console, the in-memory capture, both or neither. The shared state is built with default options
 * by whichever call comes first, so logging works before Log::init(). A later init only changes
 * the level and the list of children; the sinks and the lines already captured stay.
 */
#include "platform/log/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace gt {
namespace {

// The views point at string literals, so they stay valid after the call.
std::string_view level_name(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace: return "trace";
    case spdlog::level::debug: return "debug";
    case spdlog::level::info: return "info";
    case spdlog::level::warn: return "warning";
    case spdlog::level::err: return "error";
    case spdlog::level::critical: return "critical";
    default: return "off";
  }
}

spdlog::level::level_enum to_spdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Trace: return spdlog::level::trace;
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Critical: return spdlog::level::critical;
  }
  // Reached only by a value outside the enumerators, such as a cast integer, which then logs as
  // info.
  return spdlog::level::info;
}

// Forwards to the capture; the capture has its own lock, so no sink mutex is needed here.
class CaptureSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  explicit CaptureSink(LogCapture& store) : store_(store) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Takes the raw payload, not a formatted line, so no time stamp or prefix is stored. The
    // payload is only a view for the length of this call; add() copies it.
    store_.add(level_name(msg.level),
                       std::string_view(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}

 private:
  LogCapture& store_;
};

struct LogState {
  // Must stay declared before capture, whose initializer binds a reference to it.
  LogCapture store;
  // The logger's own sink list is never touched after creation; reconfiguring swaps the
  // children of the distributing sink, which is locked against concurrent logging.
  std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  std::shared_ptr<spdlog::sinks::sink> capture = std::make_shared<CaptureSink>(store);

  LogState() {
    console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // Gives lines such as "[12:00:05.250] [info] text".
    console->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger = std::make_shared<spdlog::logger>("gt", dist);
    spdlog::set_default_logger(logger);
    // Must come last: apply() uses console and logger, which are null until set above.
    apply(LogOptions{});
  }

  void apply(const LogOptions& options) {
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks;
    if (options.console) sinks.push_back(console);
    if (options.capture) sinks.push_back(capture);
    // With both options off the list is empty: lines that pass the level are accepted but go
    // nowhere, and Log::enabled() still returns true for them.
    dist->set_sinks(std::move(sinks));
    logger->set_level(to_spdlog(options.level));
  }
};

// Never destroyed: threads and static destructors may still log while the app exits.
LogState& state() {
  static LogState* s = new LogState;
  return *s;
}

}  // namespace

void Log::init(const LogOptions& options) { state().apply(options); }

LogCapture& Log::capture() { return state().store; }

bool Log::enabled(LogLevel level) { return state().logger->should_log(to_spdlog(level)); }

void Log::write(LogLevel level, std::string_view text) {
  // Passed as a string view and not as a format, so braces in the text are printed as they are.
  state().logger->log(to_spdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

void Log::vwrite(LogLevel level, fmt::string_view format, fmt::format_args args) {
  fmt::memory_buffer buffer;
  fmt::vformat_to(std::back_inserter(buffer), format, args);
  // The buffer has no terminating null, so its size must go along.
  write(level, std::string_view(buffer.data(), buffer.size()));
}

}  // namespace gt
