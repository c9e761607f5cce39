#pragma once
// Two small sequence containers for the level value, so that a level is one block of plain
// data: the library keeps two thousand of them for the whole run, and a std::vector per tube
// would cost a heap block each (fifteen a level) for a few bytes of balls.
//   FixedVector<T, N>   at most N elements, all inline; one more is std::length_error, as a
//                       std::vector past its max_size().
//   InlineVector<T, N>  the first N elements inline, past that on the heap (a level file may
//                       hold more balls in a tube than it can take; the checker reports it and
//                       the tools still load it). Trivially copyable elements only.
// Both offer the part of std::vector's interface that the level code uses.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <type_traits>

namespace gt {

// The read side and the element-wise operations shared by both: `Self` provides data(),
// size(), push_back() and clear().
template <class Self, class T>
class SequenceOps {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = const T*;

  bool empty() const { return self().size() == 0; }
  T* begin() { return self().data(); }
  T* end() { return self().data() + self().size(); }
  const T* begin() const { return self().data(); }
  const T* end() const { return self().data() + self().size(); }
  T& operator[](std::size_t i) { return self().data()[i]; }
  const T& operator[](std::size_t i) const { return self().data()[i]; }
  T& front() { return *begin(); }
  const T& front() const { return *begin(); }
  T& back() { return end()[-1]; }
  const T& back() const { return end()[-1]; }

  template <class It>
  void assign(It first, It last) {
    self().clear();
    for (; first != last; ++first) self().push_back(*first);
  }
  void assign(std::initializer_list<T> items) { assign(items.begin(), items.end()); }

  friend bool operator==(const Self& a, const Self& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }
};

template <class T, std::size_t N>
class FixedVector : public SequenceOps<FixedVector<T, N>, T> {
  static_assert(N <= 255, "the count is one byte");

 public:
  FixedVector() = default;
  FixedVector(std::initializer_list<T> items) { this->assign(items); }

  std::size_t size() const { return size_; }
  static constexpr std::size_t capacity() { return N; }
  static constexpr std::size_t max_size() { return N; }
  T* data() { return items_.data(); }
  const T* data() const { return items_.data(); }
  void reserve(std::size_t n) const {
    if (n > N) throw std::length_error("FixedVector::reserve past its capacity");
  }

  void push_back(const T& item) { items_[grow()] = item; }
  void push_back(T&& item) { items_[grow()] = std::move(item); }
  // The slot keeps no resources of the element it held.
  void pop_back() { items_[--size_] = T{}; }
  void clear() {
    while (size_ > 0) pop_back();
  }

 private:
  std::size_t grow() {
    if (size_ == N) throw std::length_error("FixedVector full");
    return size_++;
  }

  std::array<T, N> items_{};
  std::uint8_t size_ = 0;
};

template <class T, std::size_t N>
class InlineVector : public SequenceOps<InlineVector<T, N>, T> {
  static_assert(std::is_trivially_copyable_v<T>);
  static_assert(N > 0);

 public:
  InlineVector() = default;
  InlineVector(std::initializer_list<T> items) { this->assign(items); }
  InlineVector(const InlineVector& other) { copy_from(other); }
  InlineVector(InlineVector&& other) noexcept : size_(other.size_) {
    std::memcpy(&store_, &other.store_, sizeof store_);
    other.size_ = 0;
  }
  InlineVector& operator=(const InlineVector& other) {
    if (this != &other) {
      release();
      copy_from(other);
    }
    return *this;
  }
  InlineVector& operator=(InlineVector&& other) noexcept {
    if (this != &other) {
      release();
      size_ = other.size_;
      std::memcpy(&store_, &other.store_, sizeof store_);
      other.size_ = 0;
    }
    return *this;
  }
  ~InlineVector() { release(); }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return room(size_); }
  T* data() { return spilled() ? heap() : store_.items; }
  const T* data() const { return spilled() ? heap() : store_.items; }
  // The capacity follows from the size (N inline, the next power of two on the heap), so
  // there is no room to set aside ahead.
  void reserve(std::size_t) const {}

  void push_back(const T& item) {
    const T copy = item;  // `item` may live in the storage about to move
    if (size_ == N || (size_ > N && std::has_single_bit(size_))) move_to(room(size_ + 1));
    ++size_;
    data()[size_ - 1] = copy;
  }
  void pop_back() {
    --size_;
    if (size_ == N) {  // back inline
      T* old = heap();
      std::memcpy(store_.items, old, N * sizeof(T));
      delete[] old;
    }
  }
  void clear() {
    release();
    size_ = 0;
  }

 private:
  // The heap block holds room(size) elements or more.
  static std::size_t room(std::size_t size) { return size <= N ? N : std::bit_ceil(size); }
  bool spilled() const { return size_ > N; }
  T* heap() const {
    T* p;
    std::memcpy(&p, store_.pointer, sizeof p);
    return p;
  }
  // Onto a heap block of `n` elements (n > N), from inline or from the last block.
  void move_to(std::size_t n) {
    T* block = new T[n];
    std::memcpy(block, data(), size_ * sizeof(T));
    if (spilled()) delete[] heap();
    std::memcpy(store_.pointer, &block, sizeof block);
  }
  void release() {
    if (spilled()) delete[] heap();
  }
  void copy_from(const InlineVector& other) {
    size_ = other.size_;
    if (!other.spilled()) {
      std::memcpy(&store_, &other.store_, sizeof store_);
      return;
    }
    T* block = new T[room(size_)];
    std::memcpy(block, other.heap(), size_ * sizeof(T));
    std::memcpy(store_.pointer, &block, sizeof block);
  }

  std::uint32_t size_ = 0;
  // The heap pointer is kept as bytes so that the container keeps the alignment of T (a
  // tube of int32 balls is 20 bytes, not 24).
  union Store {
    T items[N];
    unsigned char pointer[sizeof(T*)];
  } store_{};
};

}  // namespace gt
