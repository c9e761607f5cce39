#pragma once
// A running 64-bit hash of what a frame will draw. Two frames with the same signature draw the
// same picture, so the window can skip the second one (nothing moved: no draw, no swap).

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace gt {

class FrameSignature {
 public:
  /// Mixes in the bytes of a plain value (matrices, colours, ids).
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    add_bytes(&value, sizeof value);
  }
  void add_bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Eight bytes at a time; the tail byte by byte. The mix is one multiply and a shift, fast
    // enough to run over every draw of a frame.
    while (size >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      mix(w);
      p += 8;
      size -= 8;
    }
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < size; ++i) tail |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
  }
  std::uint64_t value() const { return h_; }

 private:
  void mix(std::uint64_t w) {
    h_ ^= w + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0xff51afd7ed558ccdull;
    h_ ^= h_ >> 33;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace gt
