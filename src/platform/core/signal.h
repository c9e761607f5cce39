#pragma once
// A list of callbacks that an object raises when something happens to it. The object below
// does not know who listens; whoever wires the objects together connects them.

#include <functional>
#include <utility>
#include <vector>

namespace gt {

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  void connect(Slot slot) { slots_.push_back(std::move(slot)); }
  bool connected() const { return !slots_.empty(); }

  /// Calls every slot in the order they were connected.
  void operator()(Args... args) const {
    for (const Slot& slot : slots_) slot(args...);
  }

 private:
  std::vector<Slot> slots_;
};

}  // namespace gt
