#include "level_generator.h"

#include "shortest_proof.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <thread>

#include "deal_index.h"
#include "rules/deal.h"
#include "rules/deal_random.h"
#include "level_checker.h"
#include "parallel_for.h"

namespace gt {
namespace {

struct Candidate {
  Deal deal;
  LevelAsset asset;
  bool solvable = false;  // by the quick search the checker runs
  int quick_moves = 0;    // length of that search's solution
  Difficulty difficulty;
  bool measured = false;
};

// Straight lines between the points, flat past either end.
template <typename T>
double along(const std::vector<PacingPoint>& pacing, int number, T PacingPoint::*field) {
  if (pacing.empty()) return 0.0;
  if (number <= pacing.front().level) return pacing.front().*field;
  for (size_t i = 1; i < pacing.size(); ++i) {
    const PacingPoint& a = pacing[i - 1];
    const PacingPoint& b = pacing[i];
    if (number <= b.level) {
      const double t = b.level > a.level ? double(number - a.level) / (b.level - a.level) : 1.0;
      return a.*field + t * static_cast<double>(b.*field - a.*field);
    }
  }
  return pacing.back().*field;
}

// What a level of one size and kind is drawn from, and what it aims at.
struct Plan {
  LevelKind kind = LevelKind::normal;
  int colours = 3;
  int empties = 2;
  double aim = 0.0;
  double limit = 1e300;    // highest score allowed
  double below = 1e300;    // a breather's score must stay under this
  int fewest_swaps = 1;
  int most_swaps = 1;
};

}  // namespace

const char* level_kind_name(LevelKind kind) {
  switch (kind) {
    case LevelKind::tutorial: return "tutorial";
    case LevelKind::normal: return "normal";
    case LevelKind::breather: return "breather";
    case LevelKind::one_empty: return "one_empty";
    case LevelKind::hard: return "hard";
  }
  return "normal";
}

int pacing_colours(const std::vector<PacingPoint>& pacing, int number) {
  // Rounded down, so that a count arrives exactly at its point.
  const double value = pacing.empty() ? 3.0 : along(pacing, number, &PacingPoint::colours);
  return std::clamp(static_cast<int>(std::floor(value + 1e-9)), 2,
                    static_cast<int>(kBallPaletteSize));
}

double pacing_score(const std::vector<PacingPoint>& pacing, int number) {
  return along(pacing, number, &PacingPoint::score);
}

LevelKind level_kind(const GenerateOptions& options, int number) {
  if (number <= 2) return LevelKind::tutorial;
  if (number == 3) return LevelKind::normal;
  // A pattern of ten: breathers at 3 and 8, one empty tube at 1, 4 and 6 (from
  // `one_empty_from`), a hard deal at 9; round numbers stay on the curve.
  switch (number % 10) {
    case 3:
    case 8:
      return LevelKind::breather;
    case 1:
    case 4:
    case 6:
      return number >= options.one_empty_from ? LevelKind::one_empty : LevelKind::normal;
    case 9:
      return LevelKind::hard;
    default:
      return LevelKind::normal;
  }
}

uint64_t difficulty_seed(int number) {
  return DealRandom::mix(0x6C657665, static_cast<uint64_t>(number));
}

std::vector<LevelAsset> tutorial_levels() {
  // Level 1: the tutorial's first taps lift the top of tube 1 and drop it on empty tube 2.
  const Deal one = {{1, 1, 2, 2}, {}, {2, 2, 1, 1}};
  const Deal two = {{2, 2, 2, 1}, {1, 1, 1, 2}, {}, {}};
  LevelAsset a = asset_of(one);
  a.percent150G = 83;
  a.best = proved_shortest(a);
  LevelAsset b = asset_of(two);
  b.percent150G = 85;
  b.best = proved_shortest(b);
  return {a, b};
}

std::vector<GeneratedLevel> generate_levels(const GenerateOptions& options,
                                            const std::function<void(int)>& progress) {
  const unsigned threads =
      options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  const SolveOptions quick = CheckOptions{}.solver;
  std::vector<GeneratedLevel> out;
  DealIndex seen;
  // Score per move of the quick solution, learnt per size from the deals measured so far; it
  // picks which screened deals are worth measuring in full.
  std::array<double, 16> ratio_sum{};
  std::array<double, 16> ratio_count{};
  int max_colours = 0;
  for (const PacingPoint& p : options.pacing) max_colours = std::max(max_colours, p.colours);

  const std::vector<LevelAsset> tutorial = tutorial_levels();
  for (int number = 1; number <= options.count; ++number) {
    GeneratedLevel level;
    level.kind = level_kind(options, number);
    if (level.kind == LevelKind::tutorial) {
      level.asset = tutorial[static_cast<size_t>(number - 1)];
      Deal deal;
      for (const ColumnAsset& c : level.asset.column) {
        deal.emplace_back();
        for (const BallAsset& b : c.balls) deal.back().push_back(b.ID);
      }
      seen.add(deal);
      level.difficulty =
          measure_difficulty(level.asset, difficulty_seed(number), options.difficulty);
      level.aim = level.difficulty.score;
      out.push_back(std::move(level));
      if (progress) progress(number);
      continue;
    }

    double recent_max = 0.0;
    for (int k = std::max(2, number - 11); k < number - 1; ++k) {
      recent_max = std::max(recent_max, out[static_cast<size_t>(k)].difficulty.score);
    }
    const int scheduled = pacing_colours(options.pacing, number);
    const double curve = pacing_score(options.pacing, number);
    Plan plan;
    plan.kind = level.kind;
    plan.colours = scheduled;
    plan.aim = curve;
    // Level 3 steps from the tutorial boards onto the curve; the climb limit holds from 4.
    plan.limit = number == 3 ? 1e300 : recent_max * options.climb_factor + options.climb_slack;
    plan.most_swaps = 3 * scheduled;
    const uint64_t level_seed = DealRandom::mix(options.seed, static_cast<uint64_t>(number));
    DealRandom level_random(level_seed);
    switch (level.kind) {
      case LevelKind::breather: {
        // At full size a breather is a smaller board; on the way there, the same size mixed
        // less, so the colours reached stay.
        const int fewer = scheduled >= max_colours ? 1 + static_cast<int>(level_random.below(3)) : 0;
        plan.colours = std::max(3, scheduled - fewer);
        plan.aim = options.breather_share * curve;
        plan.below = out.back().difficulty.score;
        plan.most_swaps = std::max(2, 3 * plan.colours / 2);
        break;
      }
      case LevelKind::one_empty:
        plan.empties = 1;
        plan.most_swaps = 2 * scheduled;
        break;
      case LevelKind::hard:
        plan.aim = options.hard_factor * curve;
        plan.fewest_swaps = scheduled;
        plan.most_swaps = 4 * scheduled;
        break;
      default:
        break;
    }

    const auto ratio = [&](int colours) {
      const size_t c = static_cast<size_t>(colours);
      return ratio_count[c] > 0 ? ratio_sum[c] / ratio_count[c] : 2.5;
    };
    const auto fits = [&](const Candidate& c) {
      return c.difficulty.score <= plan.limit && c.difficulty.score < plan.below;
    };

    std::optional<Candidate> chosen;
    std::optional<Candidate> easiest;
    // A deal that misses the aim by more than this share (or the limit, when that is lower)
    // is kept only after a few more rounds of dealing found nothing closer.
    const auto near_aim = [&] {
      const double target = std::min(plan.aim, plan.limit);
      return chosen && std::abs(chosen->difficulty.score - target) <= options.aim_tolerance * target;
    };
    // A level with one empty tube falls back to two when no such deal can be won.
    for (int attempt = 0; attempt < 6 && !(chosen && (near_aim() || attempt >= 3)); ++attempt) {
      if (plan.empties == 1 && attempt >= 3) {
        plan.empties = 2;
        plan.most_swaps = 3 * plan.colours;
      }
      if (plan.kind == LevelKind::hard && attempt >= 2 && !chosen) {  // settle for the curve
        plan.aim = curve;
        plan.fewest_swaps = 1;
        plan.most_swaps = 3 * plan.colours;
      }
      std::vector<Candidate> pool;
      const int batch = plan.empties == 1 ? 64 : options.screened;
      const int tries = plan.empties == 1 ? options.one_empty_deals : options.screened;
      for (int start = 0; start < tries && static_cast<int>(pool.size()) < options.screened;
           start += batch) {
        std::vector<Candidate> screened(static_cast<size_t>(batch));
        parallel_for(screened.size(), threads, [&](size_t j) {
          DealRandom random(DealRandom::mix(
              level_seed,
              static_cast<uint64_t>(((plan.colours * 4 + plan.empties) * 16 + attempt)),
              static_cast<uint64_t>(start) + j));
          const int span = std::max(1, plan.most_swaps - plan.fewest_swaps + 1);
          const int swaps = plan.fewest_swaps + static_cast<int>(random.below(span));
          Candidate& c = screened[j];
          c.deal = make_deal(plan.colours, plan.empties, swaps, random);
          c.asset = asset_of(c.deal);
          const SolveResult r = solve(c.asset, quick);
          c.solvable = r.solved && r.moves.size() >= 2;
          c.quick_moves = static_cast<int>(r.moves.size());
        });
        for (Candidate& c : screened) {
          if (c.solvable && !seen.contains(c.deal)) pool.push_back(std::move(c));
        }
      }
      if (pool.empty()) continue;

      // Measure in full the deals the quick search puts closest to the aim.
      const double r = ratio(plan.colours);
      std::stable_sort(pool.begin(), pool.end(), [&](const Candidate& a, const Candidate& b) {
        return std::abs(a.quick_moves * r - plan.aim) < std::abs(b.quick_moves * r - plan.aim);
      });
      pool.resize(std::min(pool.size(), static_cast<size_t>(options.measured)));
      parallel_for(pool.size(), threads, [&](size_t j) {
        Candidate& c = pool[j];
        c.difficulty = measure_difficulty(c.asset, difficulty_seed(number), options.difficulty);
        c.measured = c.difficulty.solvable && c.difficulty.solution_length >= 2;
      });
      for (const Candidate& c : pool) {
        if (!c.measured) continue;
        ratio_sum[static_cast<size_t>(plan.colours)] += c.difficulty.score / c.quick_moves;
        ratio_count[static_cast<size_t>(plan.colours)] += 1;
        if (!easiest || c.difficulty.score < easiest->difficulty.score) easiest = c;
        if (!fits(c)) continue;
        if (!chosen || std::abs(c.difficulty.score - plan.aim) <
                           std::abs(chosen->difficulty.score - plan.aim)) {
          chosen = c;
        }
      }
      // A breather that found nothing easy enough tries one colour fewer.
      if (!chosen && level.kind == LevelKind::breather && attempt >= 1 && plan.colours > 3) {
        --plan.colours;
        plan.most_swaps = std::max(2, 3 * plan.colours / 2);
      }
    }
    if (!chosen) {
      level.over_limit = true;
      chosen = easiest;
    }
    // Only tiny sizes can run out of fresh deals; widen the search until one turns up.
    for (uint64_t extra = 0; !chosen; ++extra) {
      DealRandom random(DealRandom::mix(level_seed, 1'000'000 + extra));
      Candidate c;
      c.deal = make_deal(plan.colours, 2, 1 + static_cast<int>(random.below(8)), random);
      if (seen.contains(c.deal)) continue;
      c.asset = asset_of(c.deal);
      if (!solve(c.asset, quick).solved) continue;
      c.difficulty = measure_difficulty(c.asset, difficulty_seed(number), options.difficulty);
      if (c.difficulty.solvable) chosen = c;
    }
    if (level.kind == LevelKind::one_empty && chosen->asset.column.size() !=
                                                  static_cast<size_t>(plan.colours + 1)) {
      level.kind = LevelKind::normal;  // fell back to two empty tubes
    }
    seen.add(chosen->deal);
    level.asset = chosen->asset;
    level.difficulty = chosen->difficulty;
    level.aim = plan.aim;
    out.push_back(std::move(level));
    if (progress) progress(number);
  }

  // Harder levels pay the larger reward more often; the tutorial keeps its own figures.
  double lo = 1e300;
  double hi = 0.0;
  for (const GeneratedLevel& g : out) {
    if (g.kind == LevelKind::tutorial) continue;
    lo = std::min(lo, g.difficulty.score);
    hi = std::max(hi, g.difficulty.score);
  }
  for (GeneratedLevel& g : out) {
    if (g.kind == LevelKind::tutorial) continue;
    const double t = hi > lo ? (g.difficulty.score - lo) / (hi - lo) : 0.0;
    g.asset.percent150G = static_cast<int32_t>(std::lround(85.0 - 55.0 * t));
  }
  return out;
}

}  // namespace gt
