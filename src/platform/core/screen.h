#pragma once
// The size of the screen the app draws to, in pixels. The app writes its start-up size and the
// window each size change; whoever needs a viewport and is not handed one by a renderer reads
// it here (interface layout, taps) and passes it on. Main thread.

#include <glm/glm.hpp>

namespace gt {

class Screen {
 public:
  static glm::ivec2 size() { return size_; }
  static void set_size(glm::ivec2 size) { size_ = glm::max(size, glm::ivec2(1)); }
  /// True, once, after the size differs from `seen`, which it then updates. Lets a component
  /// refit whenever the screen changes.
  static bool changed(glm::ivec2& seen) {
    if (seen == size_) return false;
    seen = size_;
    return true;
  }

 private:
  static inline glm::ivec2 size_{1080, 1920};
};

}  // namespace gt
