#pragma once
// Two small sequence containers for the level value, so that a level is one block of plain
// data: the library keeps two thousand of them for the whole run, and a std::vector per tube
// would cost a heap block each (fifteen a level) for a few bytes of balls.
//   SpillVector<T, N>   up to N elements inline, past that all of them in one std::vector.
//   InlineVector<T, N>  the same for trivially copyable elements, smaller: the heap pointer
//                       shares the inline bytes and the capacity follows from the size.
// Past N is for what the checker is there to report (an overfull tube, more tubes than the
// board holds): the tools build and load such levels, the game never keeps one.
// Both offer the part of std::vector's interface that the level code uses.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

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
class SpillVector : public SequenceOps<SpillVector<T, N>, T> {
  static_assert(N <= 255, "the inline count is one byte");

 public:
  SpillVector() = default;
  SpillVector(std::initializer_list<T> items) { this->assign(items); }
  SpillVector(const SpillVector& other)
      : items_(other.items_),
        size_(other.size_),
        spill_(other.spill_ ? std::make_unique<std::vector<T>>(*other.spill_) : nullptr) {}
  SpillVector(SpillVector&& other) noexcept
      : items_(std::move(other.items_)), size_(other.size_), spill_(std::move(other.spill_)) {
    other.size_ = 0;
  }
  SpillVector& operator=(const SpillVector& other) {
    if (this != &other) *this = SpillVector(other);
    return *this;
  }
  SpillVector& operator=(SpillVector&& other) noexcept {
    items_ = std::move(other.items_);
    size_ = other.size_;
    spill_ = std::move(other.spill_);
    other.size_ = 0;
    return *this;
  }
  ~SpillVector() = default;

  std::size_t size() const { return spill_ ? spill_->size() : size_; }
  std::size_t capacity() const { return spill_ ? spill_->capacity() : N; }
  T* data() { return spill_ ? spill_->data() : items_.data(); }
  const T* data() const { return spill_ ? spill_->data() : items_.data(); }
  // Room past N is taken when it is needed.
  void reserve(std::size_t) const {}

  // By value: `item` may be an element of this sequence about to move.
  void push_back(T item) {
    if (spill_) {
      spill_->push_back(std::move(item));
    } else if (size_ < N) {
      items_[size_++] = std::move(item);
    } else {
      auto spill = std::make_unique<std::vector<T>>();
      spill->reserve(2 * N);
      for (T& x : items_) spill->push_back(std::exchange(x, T{}));
      spill->push_back(std::move(item));
      spill_ = std::move(spill);
      size_ = 0;
    }
  }
  // The slot keeps no resources of the element it held.
  void pop_back() {
    if (!spill_) {
      items_[--size_] = T{};
      return;
    }
    spill_->pop_back();
    if (spill_->size() > N) return;
    size_ = static_cast<std::uint8_t>(spill_->size());
    std::move(spill_->begin(), spill_->end(), items_.begin());
    spill_.reset();
  }
  void clear() {
    spill_.reset();
    while (size_ > 0) pop_back();
  }

 private:
  std::array<T, N> items_{};
  std::uint8_t size_ = 0;                   // while inline
  std::unique_ptr<std::vector<T>> spill_;  // every element, once past N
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
