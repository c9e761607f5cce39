/*
 * Keeps one process-wide list of live backdrops in creation order: construction appends,
 * destruction removes, and all() hands out a view of the list itself.
 */
#include "platform/render/backdrop.h"

#include <algorithm>
#include <vector>

namespace gt {
namespace {
std::vector<Backdrop*>& registry() {
  static std::vector<Backdrop*> list;
  return list;
}
}  // namespace

Backdrop::Backdrop() { registry().push_back(this); }

Backdrop::Backdrop(glm::vec3 top, glm::vec3 bottom, float glow)
    : top_(top), bottom_(bottom), glow_(glow) {
  registry().push_back(this);
}

Backdrop::~Backdrop() {
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Creating or destroying a Backdrop can invalidate this span.
std::span<Backdrop* const> Backdrop::all() { return registry(); }

}  // namespace gt
