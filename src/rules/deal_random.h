#pragma once
// A small seeded random source with the same sequence on every platform and library (the
// standard distributions are not specified bit for bit), so a seed always makes the same set.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace gt {

class DealRandom {
 public:
  explicit DealRandom(uint64_t seed) : state_(seed) {}

  /// Mixes several numbers into one seed.
  static uint64_t mix(uint64_t a, uint64_t b, uint64_t c = 0) {
    DealRandom r(a ^ 0xD1B54A32D192ED03ull);
    r.state_ ^= r.next() + b;
    r.state_ ^= r.next() + c;
    return r.next();
  }

  uint64_t next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  /// Uniform in [0, n); n > 0.
  uint32_t below(uint32_t n) {
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t v = next();
    while (v >= limit) v = next();
    return static_cast<uint32_t>(v % n);
  }

  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[below(static_cast<uint32_t>(i))]);
    }
  }

 private:
  uint64_t state_;
};

}  // namespace gt
