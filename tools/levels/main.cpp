// levels: solve, check, generate and plot the game's level files.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "level_checker.h"
#include "level_files.h"
#include "level_generator.h"
#include "score_plot.h"
#include "shortest_proof.h"
#include "rules/solver.h"

namespace {

// Exit codes: 0 when a solution was printed, 1 when the search ended without one, 2 when the file
// could not be read or the solver reported an error.
int run_solve(const std::string& file, bool fast, uint64_t budget) {
  std::string error;
  const auto level = gt::read_level_file(file, &error);
  if (!level) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  gt::SolveOptions options;
  options.shortest = !fast;
  // A budget of 0 means the option was not given and keeps the solver's own default.
  if (budget != 0) options.max_positions = budget;
  const gt::SolveResult r = gt::solve(*level, options);
  // Tested before `solved`, so that a level the solver could not take is not reported as one
  // without a solution.
  if (!r.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), r.error.c_str());
    return 2;
  }
  if (r.solved) {
    for (const gt::Move& m : r.moves) std::printf("%d %d\n", m.from_id, m.to_id);
    std::printf("solved in %zu moves (%s); %llu positions searched in %.3f s\n", r.moves.size(),
                r.optimal ? "shortest" : "a good solution, not proven shortest",
                static_cast<unsigned long long>(r.positions), r.seconds);
    return 0;
  }
  // Two different outcomes share exit code 1: `unsolvable` is a proof that no moves win, while
  // otherwise the search merely stopped and the level may still be winnable.
  std::printf("%s; %llu positions searched in %.3f s\n",
              r.unsolvable ? "unsolvable: no sequence of moves wins"
                           : "search exhausted without a solution",
              static_cast<unsigned long long>(r.positions), r.seconds);
  return 1;
}

// Solving stays on, as CheckOptions has it by default, so each level must also be won. Returns 1
// if there is at least one fault.
int run_check(const std::string& dir, unsigned threads) {
  gt::CheckOptions options;
  options.threads = threads;
  const auto started = std::chrono::steady_clock::now();
  const gt::CheckReport report = gt::check_level_dir(dir, options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (const std::string& f : report.faults) std::printf("%s\n", f.c_str());
  std::printf("%d level files checked in %.1f s: %zu fault%s\n", report.levels, seconds,
              report.faults.size(), report.faults.size() == 1 ? "" : "s");
  return report.ok() ? 0 : 1;
}

// The message goes to stderr because both callers print the curve table to stdout, which then
// stays clean for piping.
bool write_plot(const std::vector<gt::CurveRow>& rows, const std::string& png) {
  std::string error;
  if (!gt::draw_score_plot(rows, png, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  std::fprintf(stderr, "plot written to %s\n", png.c_str());
  return true;
}

// Deals all levels first, then proves their shortest solutions, and only then writes files, so the
// long work is done before the first level is written. Returns 2 on a failure of the directory, a
// level file or the plot.
int run_generate(int count, uint64_t seed, const std::string& out, unsigned threads,
                 const std::string& png) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(out, ec);
  // The directory test decides, not `ec`: a directory that already exists is fine, and a path
  // taken by a plain file fails here.
  if (!fs::is_directory(out)) {
    std::fprintf(stderr, "%s: cannot create the directory\n", out.c_str());
    return 2;
  }
  gt::GenerateOptions options;
  options.count = count;
  options.seed = seed;
  options.threads = threads;
  const auto started = std::chrono::steady_clock::now();
  const auto levels = gt::generate_levels(options, [&](int n) {
    if (n % 100 == 0) std::fprintf(stderr, "%d levels\n", n);
  });
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Level files past the new count would leave a gap-free but stale tail.
  for (const auto& entry : fs::directory_iterator(out)) {
    const auto n = gt::level_number_of(entry.path().filename().string());
    // With a count of 50 over an older set of 80, Level51 to Level80 go. Files whose names give no
    // level number are left alone.
    if (n && *n > count) fs::remove(entry.path(), ec);
  }
  // Each file states its proved shortest, for the game to measure moves against.
  std::vector<gt::LevelAsset> assets;
  // Copies, because `levels` is const and the proved `best` has to be stored before writing.
  for (const auto& level : levels) assets.push_back(level.asset);
  {
    // Hands out each index once, so no two threads touch the same asset and no lock is needed.
    // Proofs can differ much in length; a thread that finishes early simply takes the next index.
    std::atomic<size_t> next{0};
    auto prove = [&] {
      for (size_t i = next++; i < assets.size(); i = next++) assets[i].best = gt::proved_shortest(assets[i]);
    };
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    const unsigned n = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    // Starts at 1 because the calling thread works too: for n = 4, three threads are started, and
    // for n = 1 none.
    for (unsigned t = 1; t < n; ++t) pool.emplace_back(prove);
    prove();
    // The joins must come before `assets` is read below and before `next` goes out of scope;
    // destroying a thread still joinable would end the program.
    for (std::thread& t : pool) t.join();
  }
  int over = 0;
  // One counter per LevelKind, indexed by its value. A new kind needs a larger array here and a
  // higher bound in the loop that prints the counts.
  int kinds[5] = {};
  std::vector<gt::CurveRow> rows;
  for (size_t i = 0; i < levels.size(); ++i) {
    std::string error;
    // Index 0 is level 1. A failed write stops the run, leaving the files written so far in place.
    if (!gt::write_level_file(out, static_cast<int>(i + 1), assets[i], &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    if (levels[i].over_limit) {
      ++over;
      std::fprintf(stderr, "level %zu (%s): no deal fitted its limit; the easiest was taken\n",
                   i + 1, gt::level_kind_name(levels[i].kind));
    }
    ++kinds[static_cast<int>(levels[i].kind)];
    rows.push_back(gt::curve_row(levels[i].asset, static_cast<int>(i + 1), levels[i].difficulty));
  }
  std::fputs(gt::curve_table(rows).c_str(), stdout);
  std::fprintf(stderr, "%d levels written to %s in %.1f s (%d over the climb limit)\n", count,
               out.c_str(), seconds, over);
  for (int k = 0; k < 5; ++k) {
    std::fprintf(stderr, "  %s: %d\n", gt::level_kind_name(static_cast<gt::LevelKind>(k)),
                 kinds[k]);
  }
  // An empty name means no plot was asked for. The level files are already written by now, so a
  // failed plot changes only the exit code.
  if (!png.empty() && !write_plot(rows, png)) return 2;
  return 0;
}

int run_prove(const std::string& dir, unsigned threads) {
  const auto started = std::chrono::steady_clock::now();
  const gt::ProveReport report = gt::prove_level_dir(dir, threads);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (const std::string& f : report.faults) std::fprintf(stderr, "%s\n", f.c_str());
  std::printf("%d level files written in %.1f s: %d without a proved shortest\n", report.written,
              seconds, report.unproved);
  // Levels without a proved shortest do not count as a failure; a fault does, and so does a
  // directory where nothing was written.
  return report.faults.empty() && report.written > 0 ? 0 : 2;
}

int run_plot(const std::string& dir, const std::string& png, unsigned threads) {
  std::vector<gt::LevelAsset> levels;
  // The numbers listed, so that a gap or a file that cannot even be examined is named instead
  // of silently ending the curve there.
  int last = 0;
  std::error_code ec;
  // Stepping with increment(ec) reports an error through `ec` where ++ would throw. Directory
  // order is unspecified, so the highest number is kept rather than the last one seen.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (const auto n = gt::level_number_of(it->path().filename().string()))
      last = std::max(last, *n);
  if (ec) {
    std::fprintf(stderr, "%s: cannot be listed: %s\n", dir.c_str(), ec.message().c_str());
    return 2;
  }
  // Reads every number up to the highest, which keeps level n at index n - 1. With Level1, Level2
  // and Level4 present, `last` is 4 and the run stops at Level3, naming it.
  for (int n = 1; n <= last; ++n) {
    const std::filesystem::path path =
        std::filesystem::path(dir) / ("Level" + std::to_string(n) + ".json");
    std::string error;
    const auto level = gt::read_level_file(path, &error);
    if (!level) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    levels.push_back(*level);
  }
  // Reached with an empty list only when no file name gave a level number, since a failed read has
  // already returned.
  if (levels.empty()) {
    std::fprintf(stderr, "%s: no level files (Level1.json, ...)\n", dir.c_str());
    return 2;
  }
  const auto rows = gt::measure_curve(levels, threads);
  std::fputs(gt::curve_table(rows).c_str(), stdout);
  return write_plot(rows, png) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Level tools of Glass Tubes: solve, check, generate and plot level files"};
  // Exactly one subcommand must be given; the dispatch at the end relies on it.
  app.require_subcommand(1);

  std::string solve_file;
  bool fast = false;
  // Stays 0 unless the option is given, which run_solve takes as no budget set.
  uint64_t budget = 0;
  auto* solve = app.add_subcommand("solve", "Print a solution without aids as moves \"from to\"");
  solve->add_option("FILE", solve_file, "Level file")->required();
  solve->add_flag("--fast", fast, "Skip the search for a shortest solution");
  solve->add_option("--max-positions", budget, "Positions the search may store");

  std::string check_dir;
  unsigned check_threads = 0;
  auto* check = app.add_subcommand("check", "Check every level file of a directory");
  check->add_option("DIR", check_dir, "Level directory")->required();
  check->add_option("--threads", check_threads, "Worker threads (0: one per core)");

  // The options are bound to these variables by reference, so they must live until parsing is
  // done.
  int count = 2000;
  uint64_t seed = 1;
  std::string out;
  unsigned gen_threads = 0;
  auto* generate = app.add_subcommand("generate", "Generate a level set for a seed");
  generate->add_option("--count", count, "Number of levels")
      ->required()
      ->check(CLI::Range(2, 100000));
  generate->add_option("--seed", seed, "Seed")->required();
  generate->add_option("--out", out, "Output directory")->required();
  generate->add_option("--threads", gen_threads, "Worker threads (0: one per core)");
  std::string gen_plot;
  generate->add_option("--plot", gen_plot, "Also draw the score curve to this PNG file");

  std::string plot_dir;
  std::string plot_out;
  unsigned plot_threads = 0;
  auto* plot = app.add_subcommand(
      "plot", "Measure every level of a directory, print the curve and draw it as PNG");
  plot->add_option("DIR", plot_dir, "Level directory")->required();
  plot->add_option("--out", plot_out, "PNG file to write")->required();
  plot->add_option("--threads", plot_threads, "Worker threads (0: one per core)");

  std::string prove_dir;
  unsigned prove_threads = 0;
  auto* prove = app.add_subcommand(
      "prove", "Write each level file's proved shortest solution length as its \"best\"");
  prove->add_option("DIR", prove_dir, "Level directory")->required();
  prove->add_option("--threads", prove_threads, "Worker threads (0: one per core)");

  // Returns from main by itself on a usage error or after printing help, so the lines below see
  // only valid options.
  CLI11_PARSE(app, argc, argv);
  if (*prove) return run_prove(prove_dir, prove_threads);
  if (*solve) return run_solve(solve_file, fast, budget);
  if (*check) return run_check(check_dir, check_threads);
  if (*plot) return run_plot(plot_dir, plot_out, plot_threads);
  // Only `generate` is left here, as one subcommand is required and the other four have returned.
  return run_generate(count, seed, out, gen_threads, gen_plot);
}
