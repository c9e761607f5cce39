#pragma once
// Runs the built game binary as a separate process with a time limit, for tests of its command
// line, its driver input and of being killed.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/json.h"

namespace gt::test {

struct GameRun {
  int exit_code = -1;  // -1 when killed by a signal
  bool timed_out = false;
  std::string out;  // standard output (the driver's states)
  std::string err;  // standard error (the log)
};

inline std::string game_binary() { return std::string(GT_BINARY_DIR) + "/glasstubes"; }

/// Starts the game with `args`, standard input from `stdin_file` (or /dev/null), output into
/// files under `scratch`. Returns the child's pid.
inline pid_t spawn_game(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                        const std::string& stdin_file = "/dev/null") {
  const std::string out = (scratch / "stdout").string(), err = (scratch / "stderr").string();
  pid_t child = fork();
  if (child == 0) {
    int in = open(stdin_file.c_str(), O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0) _exit(126);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> argv;
    std::string binary = game_binary();
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// Runs the game to its end, killing it after `limit`.
inline GameRun run_game(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                        const std::string& stdin_file = "/dev/null",
                        std::chrono::seconds limit = std::chrono::seconds(60)) {
  GameRun run;
  const pid_t child = spawn_game(args, scratch, stdin_file);
  if (child < 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      run.timed_out = true;
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.out = slurp(scratch / "stdout");
  run.err = slurp(scratch / "stderr");
  return run;
}

/// Runs the game on the driver commands in `script`, written to a file under `scratch`.
inline GameRun run_script(std::vector<std::string> args, const std::filesystem::path& scratch,
                          const std::string& script) {
  const std::filesystem::path file = scratch / "script";
  std::ofstream(file) << script;
  args.push_back("--script");
  args.push_back(file.string());
  return run_game(args, scratch);
}

/// The states the driver printed, one JSON line each.
inline std::vector<Json> driver_states(const GameRun& run) {
  std::vector<Json> out;
  std::size_t start = 0;
  while (start < run.out.size()) {
    std::size_t end = run.out.find('\n', start);
    if (end == std::string::npos) end = run.out.size();
    out.push_back(Json::parse(run.out.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

}  // namespace gt::test
