#include "level_generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>

#include "deal_index.h"
#include "deal_random.h"

namespace gt {
namespace {

struct Candidate {
  Deal deal;
  LevelAsset asset;
  Difficulty difficulty;
  bool usable = false;
};

LevelAsset asset_of(const Deal& deal) {
  LevelAsset level;
  for (size_t t = 0; t < deal.size(); ++t) {
    ColumnAsset column;
    column.ID = static_cast<int32_t>(t + 1);
    for (int32_t c : deal[t]) column.balls.push_back(BallAsset{c});
    level.column.push_back(std::move(column));
  }
  return level;
}

int colours_of(const LevelAsset& level) {
  int colours = 0;
  for (const ColumnAsset& c : level.column) {
    for (const BallAsset& b : c.balls) colours = std::max<int>(colours, b.ID);
  }
  return colours;
}

bool any_complete(const Deal& deal) {
  return std::any_of(deal.begin(), deal.end(), [](const std::vector<int32_t>& t) {
    return t.size() == static_cast<size_t>(kDefaultMaxball) &&
           std::all_of(t.begin(), t.end(), [&](int32_t c) { return c == t[0]; });
  });
}

// `colours` full tubes mixed by at least `swaps` exchanges of two balls (more while any tube
// is still complete), in random tube order with random colour names, followed by `empties`
// empty tubes.
Deal make_deal(int colours, int empties, int swaps, DealRandom& random) {
  std::vector<int32_t> balls;
  for (int c = 1; c <= colours; ++c) {
    for (int k = 0; k < kDefaultMaxball; ++k) balls.push_back(c);
  }
  const uint32_t total = static_cast<uint32_t>(balls.size());
  Deal deal;
  for (int s = 0;; ++s) {
    if (s >= swaps) {
      deal.clear();
      for (int t = 0; t < colours; ++t) {
        deal.emplace_back(balls.begin() + t * kDefaultMaxball,
                          balls.begin() + (t + 1) * kDefaultMaxball);
      }
      if (!any_complete(deal)) break;
    }
    std::swap(balls[random.below(total)], balls[random.below(total)]);
  }
  random.shuffle(deal);
  std::vector<int32_t> names;
  for (int c = 1; c <= colours; ++c) names.push_back(c);
  random.shuffle(names);
  for (auto& tube : deal) {
    for (int32_t& c : tube) c = names[static_cast<size_t>(c - 1)];
  }
  for (int e = 0; e < empties; ++e) deal.emplace_back();
  return deal;
}

// Level 1 shows the first tap on tube 1 and the drop on tube 2: tube 2 starts empty and a
// shortest solution may begin with that move.
Deal tutorial_deal(const Deal& mixed) {
  Deal deal = {mixed[0], {}, mixed[1]};
  return deal;
}

bool starts_with_tutorial_move(const LevelAsset& level, const Difficulty& d) {
  LevelAsset after = level;
  after.column[1].balls.push_back(after.column[0].balls.back());
  after.column[0].balls.pop_back();
  const SolveResult r = solve(after);
  return r.solved && r.optimal && d.optimal &&
         static_cast<int>(r.moves.size()) + 1 == d.solution_length;
}

template <typename Fn>
void parallel_for(size_t count, unsigned threads, Fn&& fn) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) fn(i);
  };
  threads = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max<size_t>(count, 1)));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace

int colours_for_level(int number, int count, int last_colours) {
  if (number <= 2) return 2;
  last_colours = std::clamp(last_colours, 3, static_cast<int>(kBallPaletteSize));
  const int span = std::max(1, count - 2);
  return std::min(last_colours, 3 + ((last_colours - 2) * (number - 3)) / span);
}

std::vector<GeneratedLevel> generate_levels(const GenerateOptions& options,
                                            const std::function<void(int)>& progress) {
  const unsigned threads =
      options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  std::vector<GeneratedLevel> out;
  DealIndex seen;

  for (int number = 1; number <= options.count; ++number) {
    const int empties = number == 1 ? 1 : 2;
    const int scheduled = colours_for_level(number, options.count, options.last_colours);
    // A size the climb limit does not yet allow waits: the set stays at the size before.
    int before = scheduled;
    for (int k = number - 1; k >= 3; --k) {
      if (!out[static_cast<size_t>(k - 1)].breather) {
        before = colours_of(out[static_cast<size_t>(k - 1)].asset);
        break;
      }
    }
    const bool breather = number > 3 && number % options.breather_every == 0;

    double recent_max = 0.0;
    for (int k = std::max(0, number - 11); k < number - 1; ++k) {
      recent_max = std::max(recent_max, out[static_cast<size_t>(k)].difficulty.score);
    }
    // Level 3 steps from the tutorial boards to the smallest board of the curve; it takes the
    // easiest deal there is, and the climb limit holds from level 4 on.
    const double allowed = number == 1 || number == 3 ? 1e300
                           : breather ? std::min(recent_max, out.back().difficulty.score) - 0.5
                                      : recent_max * options.climb_factor + options.climb_slack;

    std::vector<int> sizes;
    if (breather) {
      // Easier than the level before: if its own size cannot, one colour fewer will.
      sizes = {before};
      if (before > 2) sizes.push_back(before - 1);
    } else {
      sizes = {scheduled};
      if (before < scheduled) sizes.push_back(before);
    }

    std::optional<Candidate> chosen;
    std::optional<Candidate> easiest;
    for (int colours : sizes) {
      // Progress through the run of levels with this many colours, 0..1.
      int first = number;
      while (first > 3 &&
             colours_for_level(first - 1, options.count, options.last_colours) == colours)
        --first;
      int last = number;
      while (last < options.count &&
             colours_for_level(last + 1, options.count, options.last_colours) == colours)
        ++last;
      const double p = colours < scheduled ? 1.0
                       : last > first      ? double(number - first) / (last - first)
                                           : 1.0;
      const int rounds = colours == sizes.back() ? 8 : 6;
      for (int round = 0; round < rounds && !chosen; ++round) {
        const double full = 3.0 * colours;
        const double reach = number <= 2 ? 1.0 : (0.25 + 0.75 * p) / std::pow(2.0, round);
        const int most_swaps = std::max(2, static_cast<int>(std::lround(full * reach)));
        std::vector<Candidate> cands(static_cast<size_t>(options.candidates));
        parallel_for(cands.size(), threads, [&](size_t j) {
          DealRandom random(DealRandom::mix(
              options.seed, static_cast<uint64_t>(number),
              static_cast<uint64_t>(colours) * 100000 + static_cast<uint64_t>(round) * 1000 + j));
          const int swaps = 1 + static_cast<int>(random.below(static_cast<uint32_t>(most_swaps)));
          Candidate& c = cands[j];
          c.deal = make_deal(colours, empties, swaps, random);
          if (number == 1) c.deal = tutorial_deal(c.deal);
          c.asset = asset_of(c.deal);
          c.difficulty = measure_difficulty(c.asset, random.next(), options.difficulty);
          c.usable = c.difficulty.solvable && c.difficulty.solution_length >= 2;
          if (c.usable && number == 1) c.usable = starts_with_tutorial_move(c.asset, c.difficulty);
        });
        std::vector<const Candidate*> fit;
        for (const Candidate& c : cands) {
          if (!c.usable || seen.contains(c.deal)) continue;
          if (!easiest || c.difficulty.score < easiest->difficulty.score) easiest = c;
          if (c.difficulty.score <= allowed) fit.push_back(&c);
        }
        if (fit.empty()) continue;
        std::stable_sort(fit.begin(), fit.end(), [](const Candidate* a, const Candidate* b) {
          return a->difficulty.score < b->difficulty.score;
        });
        if (number <= 3) {
          chosen = *fit.front();
        } else if (breather) {
          const double target = 0.75 * recent_max;
          chosen = **std::min_element(fit.begin(), fit.end(),
                                      [&](const Candidate* a, const Candidate* b) {
                                        return std::abs(a->difficulty.score - target) <
                                               std::abs(b->difficulty.score - target);
                                      });
        } else {
          const double q = 0.25 + 0.6 * p;
          chosen = *fit[static_cast<size_t>(std::lround(q * double(fit.size() - 1)))];
        }
      }
      if (chosen) break;
    }

    GeneratedLevel level;
    if (!chosen && easiest) {
      chosen = easiest;
      level.over_limit = true;
    }
    // Only tiny sizes can run out of fresh deals; widen the search until one turns up.
    for (uint64_t extra = 0; !chosen; ++extra) {
      DealRandom random(
          DealRandom::mix(options.seed, static_cast<uint64_t>(number), 1'000'000 + extra));
      Candidate c;
      c.deal = make_deal(sizes.back(), empties, 1 + static_cast<int>(random.below(8)), random);
      if (number == 1) c.deal = tutorial_deal(c.deal);
      if (seen.contains(c.deal)) continue;
      c.asset = asset_of(c.deal);
      c.difficulty = measure_difficulty(c.asset, random.next(), options.difficulty);
      if (!c.difficulty.solvable) continue;
      if (number == 1 && !starts_with_tutorial_move(c.asset, c.difficulty)) continue;
      chosen = c;
      level.over_limit = true;
    }
    seen.add(chosen->deal);
    level.asset = chosen->asset;
    level.difficulty = chosen->difficulty;
    level.breather = breather;
    out.push_back(std::move(level));
    if (progress) progress(number);
  }

  // Harder levels pay the larger reward more often.
  double lo = 1e300;
  double hi = 0.0;
  for (const GeneratedLevel& g : out) {
    lo = std::min(lo, g.difficulty.score);
    hi = std::max(hi, g.difficulty.score);
  }
  for (GeneratedLevel& g : out) {
    const double t = hi > lo ? (g.difficulty.score - lo) / (hi - lo) : 0.0;
    g.asset.percent150G = static_cast<int32_t>(std::lround(85.0 - 55.0 * t));
  }
  return out;
}

}  // namespace gt
