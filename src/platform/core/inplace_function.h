#pragma once
// A move-only callable with fixed inline storage: never touches the heap, so callbacks can be
// stored and replaced on frames of play. A callable that does not fit fails to compile.

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace gt {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
  static constexpr std::size_t kAlign = alignof(std::max_align_t);

 public:
  static constexpr std::size_t kCapacity = Capacity;

  InplaceFunction() noexcept = default;
  InplaceFunction(std::nullptr_t) noexcept {}  // NOLINT: implicit like std::function

  /// Stores a copy (or the moved value) of `fn` inline. A null function pointer gives an
  /// empty function.
  template <class F, class Fn = std::decay_t<F>>
    requires(!std::is_same_v<Fn, InplaceFunction> && std::is_invocable_r_v<R, Fn&, Args...>)
  InplaceFunction(F&& fn) {  // NOLINT: implicit like std::function
    static_assert(sizeof(Fn) <= Capacity,
                  "callable too large for this InplaceFunction: capture less or raise Capacity");
    static_assert(alignof(Fn) <= kAlign, "callable over-aligned for InplaceFunction");
    static_assert(std::is_nothrow_move_constructible_v<Fn>,
                  "InplaceFunction needs a callable that moves without throwing");
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
      if (fn == nullptr) return;
    }
    ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(fn));
    ops_ = &kOpsFor<Fn>;
  }

  InplaceFunction(InplaceFunction&& other) noexcept { take(other); }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      reset();
      take(other);
    }
    return *this;
  }
  InplaceFunction& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
  template <class F, class Fn = std::decay_t<F>>
    requires(!std::is_same_v<Fn, InplaceFunction> && std::is_invocable_r_v<R, Fn&, Args...>)
  InplaceFunction& operator=(F&& fn) {
    return *this = InplaceFunction(std::forward<F>(fn));
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }

  /// Calls the stored callable. Calling an empty function throws std::bad_function_call.
  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    return ops_->invoke(storage_, std::forward<Args>(args)...);
  }

  /// Destroys the stored callable, leaving the function empty.
  void reset() noexcept {
    if (ops_) {
      if (ops_->destroy) ops_->destroy(storage_);
      ops_ = nullptr;
    }
  }

 private:
  // move and destroy are null for trivially copyable callables (most lambdas capture only
  // pointers and numbers): those are moved by copying the bytes and need no destruction.
  struct Ops {
    R (*invoke)(void* self, Args&&... args);
    void (*move)(void* from, void* to) noexcept;
    void (*destroy)(void* self) noexcept;
  };

  template <class Fn>
  static constexpr bool kTrivial =
      std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>;

  template <class Fn>
  static constexpr Ops kOpsFor{
      [](void* self, Args&&... args) -> R {
        return std::invoke(*static_cast<Fn*>(self), std::forward<Args>(args)...);
      },
      kTrivial<Fn> ? nullptr
                   : +[](void* from, void* to) noexcept {
                       ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
                       static_cast<Fn*>(from)->~Fn();
                     },
      kTrivial<Fn> ? nullptr : +[](void* self) noexcept { static_cast<Fn*>(self)->~Fn(); }};

  void take(InplaceFunction& other) noexcept {
    if (!other.ops_) return;
    if (other.ops_->move)
      other.ops_->move(other.storage_, storage_);
    else
      std::memcpy(storage_, other.storage_, Capacity);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }

  // Mutable so that a const function can call a stateful (mutable) lambda, as std::function can.
  alignas(kAlign) mutable unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace gt
