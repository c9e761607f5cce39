#pragma once
// The level solver on a worker thread, so no frame waits for it (where there are no threads,
// the searches run in slices of a few milliseconds at each take(), one frame's worth each). The main thread hands in a
// position (a plain copy of the board: no allocation) with a serial number; the worker
// searches it and leaves the answer for the main thread to take at a frame. A newer request of
// the same kind replaces one that has not started. The caller compares serials to throw away
// answers about a board that has changed since.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "rules/board.h"
#include "rules/solver.h"

namespace gt {

/// The board as it stands, for the solver: every tube with its colours bottom first, a lifted
/// ball back on top of its tube and a ball flying back from an undo already on its tube.
struct SolverPosition {
  struct Tube {
    int32_t id = 0;
    int32_t count = 0;
    std::array<int32_t, Board::kMaxStack> colours{};
    bool operator==(const Tube&) const = default;
  };
  std::array<Tube, Board::kMaxTubes> tubes{};
  int32_t tube_count = 0;
  int32_t capacity = kTubeCapacity;

  bool operator==(const SolverPosition&) const = default;
  /// The position of `board`. Pure; no allocation.
  static SolverPosition of(const Board& board);
};

class SolverWorker {
 public:
  enum class Job : uint8_t {
    /// The first move of a shortest solution.
    kHint,
    /// Whether any solution exists: proven either way, or undecided within the time.
    kDeadEnd,
  };

  struct Answer {
    Job job = Job::kHint;
    uint64_t serial = 0;
    /// The search ran to a verdict within its time.
    bool decided = false;
    bool solvable = false;
    /// kHint: the first move (tube ids), when a solution was found.
    bool has_move = false;
    int32_t from = 0;
    int32_t to = 0;
    /// The solution found is a shortest one.
    bool optimal = false;
    double seconds = 0.0;
  };

  /// Starts the worker thread; `threaded` false (the default in a build without threads)
  /// starts none, and take() then searches on in a slice of kSliceSeconds.
  explicit SolverWorker(bool threaded = host::kThreads);
  /// The search time one take() gives in the sliced mode.
  static constexpr double kSliceSeconds = 0.004;
  /// Calls off a running search and joins the thread.
  ~SolverWorker();
  SolverWorker(const SolverWorker&) = delete;
  SolverWorker& operator=(const SolverWorker&) = delete;

  /// Main thread: asks for a search of `position` within `seconds`; replaces a request of the
  /// same job that has not started yet. No allocation.
  void request(Job job, const SolverPosition& position, uint64_t serial, double seconds);
  /// Main thread: an answer that has arrived, if any (hint answers first).
  std::optional<Answer> take();
  /// Blocks until every request made so far has its answer (the headless driver steps frames
  /// faster than real time and wants the answers where a player would have them).
  void wait_idle();

  /// Searches `position` on the calling thread: what the worker does with a request.
  static Answer solve_now(Job job, const SolverPosition& position, double seconds,
                          const std::atomic<bool>* cancel = nullptr);

 private:
  struct Request {
    bool pending = false;
    SolverPosition position;
    uint64_t serial = 0;
    double seconds = 0.0;
  };
  void run();
  /// The answer for `position` when it lies on the last shortest solution found (the tail of
  /// a shortest solution is a shortest solution of where it starts), else none.
  std::optional<Answer> known_answer(Job job, const SolverPosition& position) const;
  /// Keeps the positions and moves of a shortest solution the hint search found.
  void remember(Job job, const SolverPosition& position, const SolveResult& result);
  /// Sliced mode: starts the waiting requests (a newer one replaces the search of its job)
  /// and searches on for about `seconds`, hint first; a search that ends leaves its answer.
  void solve_pending(double seconds);
  struct Sliced {
    std::optional<SolveJob> search;
    uint64_t serial = 0;
    SolverPosition position;
  };
  std::array<Sliced, 2> sliced_{};  // by job
  bool threaded_ = true;
  // The last shortest solution: the position before each move, and the moves. Used by the
  // searching side only (the worker thread, or the main thread in the sliced mode).
  std::vector<SolverPosition> known_positions_;
  std::vector<Move> known_moves_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool busy_ = false;
  std::array<Request, 2> requests_{};         // by job
  std::array<std::optional<Answer>, 2> answers_{};  // by job
  bool stop_ = false;
  std::atomic<bool> cancel_{false};
  std::thread thread_;
};

}  // namespace gt
