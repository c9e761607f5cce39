/*
 * Recognises deals that differ only in tube order or colour names. Colours are first hashed by the
 * places they occupy, tubes are then hashed from those colour hashes, and the sorted tube hashes
 * give one value that picks a bucket. Because unequal deals can share a hash, same_deal settles
 * each candidate with a backtracking search for a real pairing of tubes and colours.
 */
#include "deal_index.h"

#include <algorithm>
#include <array>
#include <map>

namespace gt {
namespace {

// The result depends on the order of the calls, so callers sort first wherever order must not
// count.
uint64_t mix_in(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}

// Per colour: where it stands (tube length, height) over all its balls, sorted; the same
// whatever the colour is called and however the tubes are ordered.
std::map<int32_t, uint64_t> colour_signatures(const Deal& deal) {
  std::map<int32_t, std::vector<uint32_t>> places;
  for (const auto& tube : deal) {
    for (size_t i = 0; i < tube.size(); ++i) {
      // Length and height share one number: height 2 in a tube of 4 gives 4 * 16 + 2 = 66. Heights
      // from 16 up would run into the next length.
      places[tube[i]].push_back(static_cast<uint32_t>(tube.size() * 16 + i));
    }
  }
  std::map<int32_t, uint64_t> signature;
  for (auto& [colour, p] : places) {
    std::sort(p.begin(), p.end());
    uint64_t h = 0x51ED27;
    for (uint32_t v : p) h = mix_in(h, v);
    signature[colour] = h;
  }
  return signature;
}

// Entry i belongs to tube i of the deal; match relies on that, so the result is left unsorted.
std::vector<uint64_t> tube_signatures(const Deal& deal) {
  const auto colours = colour_signatures(deal);
  std::vector<uint64_t> out;
  for (const auto& tube : deal) {
    uint64_t h = mix_in(0xC0FFEE, tube.size());
    for (int32_t c : tube) h = mix_in(h, colours.at(c));
    // Which balls of the tube share a colour, by first appearance.
    std::array<int32_t, 64> seen{};
    int32_t next = 0;
    for (int32_t c : tube) {
      int32_t local = -1;
      for (int32_t k = 0; k < next; ++k) {
        if (seen[static_cast<size_t>(k)] == c) local = k;
      }
      // Tube 5,5,9,5 yields 0,0,1,0, as does 2,2,7,2. The limit of 64 keeps writes inside seen;
      // further colours stay at -1.
      if (local < 0 && next < 64) {
        seen[static_cast<size_t>(next)] = c;
        local = next++;
      }
      h = mix_in(h, static_cast<uint64_t>(local));
    }
    out.push_back(h);
  }
  return out;
}

using ColourMap = std::map<int32_t, int32_t>;

// May leave fwd and back partly extended when it fails, so callers pass copies. Checking both
// directions keeps the renaming one-to-one: mapping 1,2 onto 3,3 fails at the second ball because
// 3 is already taken by 1.
bool extend(const std::vector<int32_t>& from, const std::vector<int32_t>& to, ColourMap& fwd,
            ColourMap& back) {
  if (from.size() != to.size()) return false;
  for (size_t i = 0; i < from.size(); ++i) {
    auto f = fwd.find(from[i]);
    auto b = back.find(to[i]);
    if (f == fwd.end() && b == back.end()) {
      fwd[from[i]] = to[i];
      back[to[i]] = from[i];
    } else if (f == fwd.end() || b == back.end() || f->second != to[i] || b->second != from[i]) {
      return false;
    }
  }
  return true;
}

bool match(const Deal& a, const Deal& b, const std::vector<uint64_t>& sa,
           const std::vector<uint64_t>& sb, size_t i, std::vector<bool>& used, const ColourMap& fwd,
           const ColourMap& back) {
  if (i == a.size()) return true;
  for (size_t j = 0; j < b.size(); ++j) {
    // Different signatures rule a pair out cheaply; equal ones still have to pass extend.
    if (used[j] || sa[i] != sb[j]) continue;
    ColourMap f = fwd;
    ColourMap r = back;
    if (!extend(a[i], b[j], f, r)) continue;
    used[j] = true;
    if (match(a, b, sa, sb, i + 1, used, f, r)) return true;
    // used is shared by the whole recursion, so a failed choice must be undone before the next j.
    used[j] = false;
  }
  return false;
}

}  // namespace

uint64_t DealIndex::invariant(const Deal& deal) {
  std::vector<uint64_t> tubes = tube_signatures(deal);
  std::sort(tubes.begin(), tubes.end());
  uint64_t h = mix_in(0xDEA1, tubes.size());
  for (uint64_t t : tubes) h = mix_in(h, t);
  return h;
}

bool DealIndex::same_deal(const Deal& a, const Deal& b) {
  // With equal counts, pairing every tube of a also uses up every tube of b.
  if (a.size() != b.size()) return false;
  const std::vector<uint64_t> sa = tube_signatures(a);
  const std::vector<uint64_t> sb = tube_signatures(b);
  std::vector<bool> used(b.size(), false);
  return match(a, b, sa, sb, 0, used, {}, {});
}

bool DealIndex::contains(const Deal& deal) const {
  const auto it = buckets_.find(invariant(deal));
  if (it == buckets_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const Deal& other) { return same_deal(deal, other); });
}

// Duplicates are stored and counted again; a caller wanting distinct deals asks contains first.
void DealIndex::add(const Deal& deal) {
  buckets_[invariant(deal)].push_back(deal);
  ++count_;
}

}  // namespace gt
