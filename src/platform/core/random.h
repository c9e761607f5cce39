#pragma once
// The game's random numbers: one generator, seeded from the command line or the clock.
// Main thread only.

#include <cstdint>
#include <random>

namespace gt {

class Random {
 public:
  static void seed(std::uint32_t seed) { engine() = std::mt19937(seed); }
  /// A whole number in [min, max_exclusive); min when the range is empty.
  static int range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, max_exclusive - 1)(engine());
  }
  /// A number in [0, 1).
  static float value() { return std::uniform_real_distribution<float>(0.f, 1.f)(engine()); }

 private:
  static std::mt19937& engine() {
    static std::mt19937 e{std::random_device{}()};
    return e;
  }
};

}  // namespace gt
