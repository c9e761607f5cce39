/*
 * Runs a text script against registered commands and reports registered state fields as JSON. run
 * pulls lines with read_line and passes each to run_line, which splits it and calls the handler
 * named by the first word. A failed line is logged and counted but the script goes on; an overlong
 * line, the end of input or quit_ ends it.
 */
#include "platform/app/headless_driver.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/log/log.h"

namespace gt {

bool parse_int(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  // A number followed by other characters, such as "12x", writes 12 to out and still returns
  // false, so out counts only on true.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool parse_float(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // Refuses trailing text, and also "inf", "nan" and values too large for a float, such as "1e50",
  // which strtof turns into infinity.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

void HeadlessDriver::add_command(std::string name, std::string usage, Command command) {
  commands_[std::move(name)] = {std::move(usage), std::move(command)};
}

void HeadlessDriver::add_field(std::string name, Field field) {
  for (auto& [n, f] : fields_) {
    if (n == name) {
      f = std::move(field);
      return;
    }
  }
  fields_.emplace_back(std::move(name), std::move(field));
}

std::vector<std::string> HeadlessDriver::split(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A # starts a comment only at the start of a word: "wait 5 # x" gives two words, while "a#b"
    // stays one.
    if (i >= line.size() || line[i] == '#') break;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    words.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

void HeadlessDriver::error(int line_number, std::string_view line, std::string_view problem) {
  ++errors_;
  // The log keeps a long line to its start; the line number finds the rest.
  constexpr std::size_t kShown = 200;
  if (line.size() > kShown)
    log_error("driver line {}: \"{}...\": {}", line_number, line.substr(0, kShown), problem);
  else
    log_error("driver line {}: \"{}\": {}", line_number, line, problem);
}

bool HeadlessDriver::run_line(std::string_view line, int line_number) {
  std::vector<std::string> words = split(line);
  if (words.empty()) return !quit_;
  auto it = commands_.find(words[0]);
  if (it == commands_.end()) {
    error(line_number, line, "unknown command");
    return !quit_;
  }
  std::string problem;
  try {
    problem = it->second.command(std::span<const std::string>(words).subspan(1));
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (!problem.empty()) error(line_number, line, problem + " (usage: " + it->second.usage + ")");
  return !quit_;
}

HeadlessDriver::LineRead HeadlessDriver::read_line(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (buf == nullptr) return LineRead::End;
  for (;;) {
    const int c = buf->sbumpc();
    // A last line without a newline still counts; the next call then finds nothing and gives End.
    if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
    if (c == '\n') return LineRead::Line;
    // Comes after the newline test, so a line of exactly kMaxLineBytes still passes and one more
    // byte makes it too long.
    if (line.size() == kMaxLineBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

int HeadlessDriver::run(std::istream& in) {
  std::string line;
  line.reserve(256);
  int number = 0;
  int before = errors_;
  while (!quit_) {
    const LineRead got = read_line(in, line);
    if (got == LineRead::End) break;
    ++number;
    if (got == LineRead::TooLong) {
      // No driver line is that long: the input is not a script (a device, a binary file), and
      // skipping to its next newline might never end.
      error(number, line, "longer than " + std::to_string(kMaxLineBytes) +
                              " bytes; not a driver script, reading stopped");
      unreadable_ = true;
      break;
    }
    run_line(line, number);
  }
  // errors_ runs on across calls; the difference gives this run's errors alone.
  return errors_ - before;
}

Json HeadlessDriver::state() const {
  Json state = Json::object();
  for (const auto& [name, field] : fields_) {
    Json value;
    field(value);
    state[name] = std::move(value);
  }
  return state;
}

}  // namespace gt

namespace gt {

std::string HeadlessDriver::state_text() const {
  // The -1 keeps the text on one line, and replace puts U+FFFD for invalid UTF-8, where the
  // default would throw.
  return state().dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace gt
