#pragma once
// The one replaceable instance of a process-wide service (the ad provider, the analytics, the
// preference store): the app installs its own; until then the first use makes the default.

#include <memory>
#include <utility>

namespace gt {

template <class T>
class ServiceSlot {
 public:
  /// The installed service, or the default made by `make_default` on first use.
  template <class MakeDefault>
  static T& get(MakeDefault&& make_default) {
    std::unique_ptr<T>& slot = held();
    if (!slot) slot = make_default();
    return *slot;
  }
  /// Replaces the service (null: the default comes back on next use).
  static void set(std::unique_ptr<T> service) { held() = std::move(service); }

 private:
  static std::unique_ptr<T>& held() {
    static std::unique_ptr<T> slot;
    return slot;
  }
};

}  // namespace gt
