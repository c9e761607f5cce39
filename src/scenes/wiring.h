#pragma once
// Looking up what a scene builder made, at the one moment the scene is wired. A collaborator
// that must be there and is not is a fault of the scene, raised then, not a silent skip later.

#include <stdexcept>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"

namespace gt {

/// The first behaviour of type T in the scene, or null (for the optional ones).
template <class T>
T* find_behaviour(const Scene& scene) {
  for (Behaviour* b : scene.behaviours())
    if (auto* t = dynamic_cast<T*>(b)) return t;
  return nullptr;
}

/// The behaviour of type T that the scene must hold; throws when the scene has none.
template <class T>
T& required(const Scene& scene, const char* name) {
  if (T* t = find_behaviour<T>(scene)) return *t;
  throw std::logic_error(std::string("scene wiring: the scene has no ") + name);
}

}  // namespace gt
