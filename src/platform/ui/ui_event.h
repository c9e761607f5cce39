#pragma once
// A list of listeners of a widget event (click, press, value changed). Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace gt {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; it runs after the ones added before it.
  void add(Listener listener) {
    listeners_.push_back(std::make_shared<Listener>(std::move(listener)));
  }
  void clear() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }

  /// Calls every listener present when the call began. A listener may add listeners (they
  /// run from the next call) or clear the list (the rest of this call is skipped).
  void invoke(Args... args) {
    std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
      // Held by a copy of the pointer, so the listener survives a clear() it makes itself.
      std::shared_ptr<Listener> hold = listeners_[i];
      (*hold)(args...);
    }
  }

 private:
  std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace gt
