#pragma once
// An object template: a builder that makes a fresh node tree under `parent` (or as a root).
// Copying a template means calling it through Scene::instantiate.

#include <functional>

namespace gt {

class Node;
class Scene;

using Template = std::function<Node&(Scene&, Node* parent)>;

}  // namespace gt
