#pragma once
// The headless driver: one command per line in, one JSON line per `state` out. Commands and
// state fields are registered by the app and the game; the driver only parses, dispatches and
// prints. Main thread only.

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/json.h"

namespace gt {

class HeadlessDriver {
 public:
  /// A command's handler gets the words after the command name. It returns an empty string
  /// on success, or what was wrong with the arguments.
  using Command = std::function<std::string(std::span<const std::string> args)>;
  /// A state field's provider fills its value.
  using Field = std::function<void(Json& value)>;

  explicit HeadlessDriver(std::ostream& out) : out_(out) {}

  /// `usage` is shown in the error for a bad line, e.g. "frames N".
  void add_command(std::string name, std::string usage, Command command);
  /// Adding a name again replaces its provider.
  void add_field(std::string name, Field field);

  /// Lines longer than this are refused (and end the run).
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  /// Runs every line of `in` until the end or `quit`. Returns the number of bad lines. A line
  /// over kMaxLineBytes logs one error and stops the run (see input_unreadable()).
  int run(std::istream& in);
  /// Whether a run stopped on input that is not a script.
  bool input_unreadable() const { return unreadable_; }
  /// Where `state` prints.
  std::ostream& out() { return out_; }
  /// Runs one line (number for error messages). False after `quit`.
  /// A bad line logs one error naming the line and is otherwise skipped.
  bool run_line(std::string_view line, int line_number);
  /// The state object.
  Json state() const;
  /// The state as `state` prints it: one line of JSON, with bytes that are not UTF-8 (from a
  /// driver line, a stored text, a log line) replaced by U+FFFD, so it always prints.
  std::string state_text() const;
  /// Set by the `quit` command or the app.
  void request_quit() { quit_ = true; }
  bool quit_requested() const { return quit_; }

  /// Splits a line into words on blanks; `#` starts a comment.
  static std::vector<std::string> split(std::string_view line);

 private:
  enum class LineRead { Line, End, TooLong };
  /// One line without its newline, at most kMaxLineBytes (TooLong leaves the first bytes).
  static LineRead read_line(std::istream& in, std::string& line);

  struct Entry {
    std::string usage;
    Command command;
  };
  void error(int line_number, std::string_view line, std::string_view problem);

  std::ostream& out_;
  std::map<std::string, Entry, std::less<>> commands_;
  std::vector<std::pair<std::string, Field>> fields_;
  bool quit_ = false;
  bool unreadable_ = false;
  int errors_ = 0;
};

/// Parses a whole decimal int; false on anything else.
bool parse_int(const std::string& text, int& out);
/// Parses a finite decimal number; false on anything else.
bool parse_float(const std::string& text, float& out);

}  // namespace gt
