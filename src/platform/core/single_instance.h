#pragma once
// The single-instance rule: the first component of a class registers as T::instance; a second
// one destroys its own node when it is created and does nothing more.

#include "platform/core/behaviour.h"

namespace gt {

template <class T>
class SingleInstance : public Behaviour {
 public:
  static inline T* instance = nullptr;

 protected:
  /// The claimed instance's creation hook.
  virtual void on_instance_create() {}
  virtual void on_instance_destroy() {}

 private:
  void on_create() final {
    if (instance != nullptr && instance != this) {
      node().destroy();
      return;
    }
    instance = static_cast<T*>(this);
    on_instance_create();
  }
  void on_destroy() final {
    if (instance != this) return;
    on_instance_destroy();
    instance = nullptr;
  }
};

}  // namespace gt
