/*
 * Turns board positions into solver searches and hands back answers, one request slot and one
 * answer slot per job. With a thread, run() sleeps until a request is pending, searches without
 * the lock and stores the answer for take(). Without one, take() drives the same work through
 * solve_pending() in slices. Both ways first try known_answer(), which replies from the last
 * shortest solution kept by remember(). An answer not yet taken is overwritten by the next one for
 * its job.
 */
#include "board/solver_worker.h"

#include <chrono>
#include <limits>
#include <vector>

#include "rules/packed_board.h"
#include "rules/solver.h"

namespace gt {

SolverPosition SolverPosition::of(const Board& board) {
  SolverPosition p;
  p.capacity = board.capacity();
  for (const Board::Tube& t : board.tubes()) {
    if (p.tube_count == Board::kMaxTubes) break;
    Tube& out = p.tubes[static_cast<std::size_t>(p.tube_count++)];
    out.id = t.id;
    for (const Board::Ball& b : t.balls())
      if (out.count < Board::kMaxStack) out.colours[static_cast<std::size_t>(out.count++)] = b.colour;
  }
  // A ball in the hand or in the air belongs on a tube: put it there.
  auto put_on = [&p](int32_t tube, int32_t colour) {
    // The lifted or returning ball goes on top of the tube with the matching id; a tube already at
    // kMaxStack is left as it is.
    for (int32_t i = 0; i < p.tube_count; ++i) {
      Tube& t = p.tubes[static_cast<std::size_t>(i)];
      if (t.id == tube && t.count < Board::kMaxStack) t.colours[static_cast<std::size_t>(t.count++)] = colour;
    }
  };
  if (const auto& lifted = board.lifted()) put_on(lifted->from, lifted->colour);
  if (const auto& back = board.returning()) put_on(back->to, board.colour_of(back->ball));
  return p;
}

SolverWorker::SolverWorker(bool threaded) : threaded_(threaded) {
  if (threaded_) thread_ = std::thread([this] { run(); });
}

SolverWorker::~SolverWorker() {
  {
    // Setting stop_ under the mutex keeps the worker from missing it between testing its wait
    // condition and falling asleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Ends a search already running, so the join does not have to wait out its time limit.
  cancel_ = true;
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SolverWorker::request(Job job, const SolverPosition& position, uint64_t serial, double seconds) {
  {
    std::lock_guard lock(mutex_);
    Request& r = requests_[static_cast<std::size_t>(job)];
    r.pending = true;
    r.position = position;
    r.serial = serial;
    r.seconds = seconds;
  }
  wake_.notify_one();
}

std::optional<SolverWorker::Answer> SolverWorker::take() {
  if (!threaded_) solve_pending(kSliceSeconds);
  std::lock_guard lock(mutex_);
  // Slot 0 belongs to kHint, which is why hints come out first. Each call empties one slot at
  // most.
  for (auto& a : answers_)
    if (a) {
      std::optional<Answer> out = a;
      a.reset();
      return out;
    }
  return std::nullopt;
}

namespace {

// The solver's form of a position, with the search for `job` within `seconds`; none for tubes
// of another capacity than the solver's (they get no verdict).
std::optional<SolveJob> search_of(SolverWorker::Job job, const SolverPosition& position, double seconds,
                                  const std::atomic<bool>* cancel) {
  if (position.capacity != kTubeCapacity) return std::nullopt;
  std::vector<TubeState> tubes(static_cast<std::size_t>(position.tube_count));
  for (std::size_t i = 0; i < tubes.size(); ++i) {
    const SolverPosition::Tube& t = position.tubes[i];
    tubes[i].id = t.id;
    tubes[i].balls.assign(t.colours.begin(), t.colours.begin() + t.count);
  }
  SolveOptions options;
  options.shortest = job == SolverWorker::Job::kHint;
  options.max_seconds = seconds;
  options.cancel = cancel;
  return SolveJob(tubes, options);
}

SolverWorker::Answer answer_of(SolverWorker::Job job, const SolveResult* r) {
  SolverWorker::Answer answer;
  answer.job = job;
  if (!r || !r->error.empty()) return answer;
  answer.seconds = r->seconds;
  // Finding a solution and proving there is none both count as a verdict. A search that ran out of
  // time has neither, so solvable being false means nothing unless decided is true.
  answer.decided = r->solved || r->unsolvable;
  answer.solvable = r->solved;
  answer.optimal = r->optimal;
  // A position that is already solved has an empty move list, and so gives a solvable answer
  // without a move.
  if (r->solved && !r->moves.empty()) {
    answer.has_move = true;
    answer.from = r->moves.front().from_id;
    answer.to = r->moves.front().to_id;
  }
  return answer;
}

}  // namespace

SolverWorker::Answer SolverWorker::solve_now(Job job, const SolverPosition& position, double seconds,
                                             const std::atomic<bool>* cancel) {
  std::optional<SolveJob> search = search_of(job, position, seconds, cancel);
  if (!search) return answer_of(job, nullptr);
  // The slice is unlimited here; max_seconds in the options and the cancel flag are what bound the
  // search.
  search->run_for(std::numeric_limits<double>::infinity());
  return answer_of(job, &search->result());
}

std::optional<SolverWorker::Answer> SolverWorker::known_answer(Job job, const SolverPosition& position) const {
  for (std::size_t i = 0; i < known_moves_.size(); ++i) {
    // Entry i is the position before move i, so a match at index 2 of a five-move solution answers
    // with its third move. The same match also proves a kDeadEnd request solvable. The caller
    // fills in the serial.
    if (!(known_positions_[i] == position)) continue;
    Answer a;
    a.job = job;
    a.decided = true;
    a.solvable = true;
    a.optimal = true;
    a.has_move = job == Job::kHint;
    if (a.has_move) {
      a.from = known_moves_[i].from_id;
      a.to = known_moves_[i].to_id;
    }
    return a;
  }
  return std::nullopt;
}

void SolverWorker::remember(Job job, const SolverPosition& position, const SolveResult& result) {
  // Only a shortest solution may be kept, since known_answer() reports its answers as optimal.
  if (job != Job::kHint || !result.optimal || result.moves.empty()) return;
  known_positions_.assign(1, position);
  known_moves_ = result.moves;
  SolverPosition at = position;
  // Replays all moves but the last: three moves give the positions before the first, second and
  // third. The solved end position is not stored, as it has no next move.
  for (std::size_t i = 0; i + 1 < known_moves_.size(); ++i) {
    SolverPosition::Tube* from = nullptr;
    SolverPosition::Tube* to = nullptr;
    for (int32_t t = 0; t < at.tube_count; ++t) {
      SolverPosition::Tube& tube = at.tubes[static_cast<std::size_t>(t)];
      if (tube.id == known_moves_[i].from_id) from = &tube;
      if (tube.id == known_moves_[i].to_id) to = &tube;
    }
    if (!from || !to || from->count == 0 || to->count >= Board::kMaxStack) {
      // Not a move of this board: keep nothing rather than a wrong tail.
      known_positions_.clear();
      known_moves_.clear();
      return;
    }
    to->colours[static_cast<std::size_t>(to->count++)] = from->colours[static_cast<std::size_t>(--from->count)];
    // Equality compares whole arrays, unused places included. SolverPosition::of() leaves those at
    // 0, so the vacated place must be 0 as well or the position would never match.
    from->colours[static_cast<std::size_t>(from->count)] = 0;
    known_positions_.push_back(at);
  }
}

void SolverWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || requests_[0].pending || requests_[1].pending; });
    if (stop_) return;
    // A hint is what a player waits for; the warning check follows.
    const std::size_t job = requests_[0].pending ? 0 : 1;
    // Copied under the lock, so that request() can refill the slot while this search runs.
    Request r = requests_[job];
    requests_[job].pending = false;
    // Set before the lock is released; otherwise wait_idle() could see nothing pending and return
    // while the search is still under way.
    busy_ = true;
    lock.unlock();
    Answer a;
    if (std::optional<Answer> known = known_answer(static_cast<Job>(job), r.position)) {
      a = *known;
    } else if (std::optional<SolveJob> search = search_of(static_cast<Job>(job), r.position, r.seconds, &cancel_)) {
      search->run_for(std::numeric_limits<double>::infinity());
      a = answer_of(static_cast<Job>(job), &search->result());
      remember(static_cast<Job>(job), r.position, search->result());
    } else {
      a = answer_of(static_cast<Job>(job), nullptr);
    }
    a.serial = r.serial;
    lock.lock();
    busy_ = false;
    answers_[job] = a;
    idle_.notify_all();
    if (stop_) return;
  }
}

void SolverWorker::solve_pending(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto began = Clock::now();
  for (std::size_t job = 0; job < requests_.size(); ++job) {
    Request& r = requests_[job];
    if (!r.pending) continue;
    r.pending = false;
    // A newer request drops the unfinished search of its job, even if that had already used
    // several slices.
    sliced_[job].search.reset();
    if (std::optional<Answer> known = known_answer(static_cast<Job>(job), r.position)) {
      answers_[job] = known;
      answers_[job]->serial = r.serial;
      continue;
    }
    sliced_[job].search = search_of(static_cast<Job>(job), r.position, r.seconds, &cancel_);
    sliced_[job].serial = r.serial;
    sliced_[job].position = r.position;
    if (!sliced_[job].search) {
      answers_[job] = answer_of(static_cast<Job>(job), nullptr);
      answers_[job]->serial = r.serial;
    }
  }
  for (std::size_t job = 0; job < sliced_.size(); ++job) {
    Sliced& s = sliced_[job];
    if (!s.search) continue;
    // Both jobs share one budget. If the hint search uses up all 4 ms of a take(), the dead-end
    // search waits for a later call.
    const double left = seconds - std::chrono::duration<double>(Clock::now() - began).count();
    if (left <= 0.0 || !s.search->run_for(left)) break;
    answers_[job] = answer_of(static_cast<Job>(job), &s.search->result());
    answers_[job]->serial = s.serial;
    // Must run before the reset below, which destroys the result it reads.
    remember(static_cast<Job>(job), s.position, s.search->result());
    s.search.reset();
  }
}

void SolverWorker::wait_idle() {
  // With an unlimited budget each search runs to its end in this one call, bounded by its own time
  // limit.
  if (!threaded_) return solve_pending(std::numeric_limits<double>::infinity());
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (!busy_ && !requests_[0].pending && !requests_[1].pending); });
}

}  // namespace gt
