#include "platform/core/scene.h"

#include <algorithm>

namespace gt {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  tearing_down_ = true;
  for (auto& r : roots_) call_destroy_hooks(*r);
  roots_.clear();
}

Node& Scene::create_node(std::string name, Node* parent) {
  auto owned = std::make_unique<Node>(*this, std::move(name));
  Node& ref = *owned;
  if (parent && &parent->scene() != this) parent = nullptr;
  ref.parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    roots_.push_back(std::move(owned));
  return ref;
}

Node& Scene::instantiate(const Template& source, Node* parent) {
  std::size_t mark = pending_create_.size();
  Node& made = source(*this, parent);
  // Only what this copy made; an outer build's pending behaviours keep their turn.
  while (pending_create_.size() > mark) {
    Behaviour* b = pending_create_[mark];
    pending_create_.erase(pending_create_.begin() + static_cast<long>(mark));
    if (b->dead_ || b->created_) continue;
    b->created_ = true;
    b->on_create();
  }
  return made;
}

void Scene::flush_created() {
  while (!pending_create_.empty()) {
    Behaviour* b = pending_create_.front();
    pending_create_.erase(pending_create_.begin());
    if (b->dead_ || b->created_) continue;
    b->created_ = true;
    b->on_create();
  }
}

Node* Scene::find(std::string_view name) const {
  for (auto& r : roots_)
    if (Node* n = r->find_descendant(name)) return n;
  return nullptr;
}

void Scene::register_behaviour(Behaviour& b) {
  // Kept in creation order, also when a subtree moves in from another scene.
  auto it = std::upper_bound(behaviours_.begin(), behaviours_.end(), b.seq_,
                             [](std::uint64_t seq, Behaviour* x) { return seq < x->seq_; });
  behaviours_.insert(it, &b);
}

void Scene::unregister_behaviour(Behaviour& b) {
  auto it = std::find(behaviours_.begin(), behaviours_.end(), &b);
  if (it != behaviours_.end()) behaviours_.erase(it);
  auto pit = std::find(pending_create_.begin(), pending_create_.end(), &b);
  if (pit != pending_create_.end()) pending_create_.erase(pit);
}

void Scene::move_behaviour_to(Behaviour& b, Scene& target) {
  bool pending = std::find(pending_create_.begin(), pending_create_.end(), &b) !=
                 pending_create_.end();
  unregister_behaviour(b);
  target.register_behaviour(b);
  if (pending) target.pending_create_.push_back(&b);
}

void Scene::run_start() {
  flush_created();
  // Indexed: a hook may add behaviours, which join the list (and start next frame).
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ || !b->created_ || !b->is_active()) continue;
    b->started_ = true;
    b->on_start();
  }
}

void Scene::run_frame() {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ && b->is_active()) b->on_frame();
  }
}

void Scene::doom(Node& n) { doomed_.push_back(n.id()); }

void Scene::run_destroyed() {
  // Destruction hooks may doom more nodes; those go in the same pass.
  for (std::size_t i = 0; i < doomed_.size(); ++i) {
    Node* n = Node::resolve(doomed_[i]);
    if (n && &n->scene() == this) destroy_now(*n);
  }
  doomed_.clear();
}

void Scene::call_destroy_hooks(Node& n) {
  for (auto& b : n.behaviours_) {
    if (b->dead_) continue;
    if (b->created_) b->on_destroy();
    b->dead_ = true;
  }
  for (auto& c : n.children_) call_destroy_hooks(*c);
}

void Scene::destroy_now(Node& n) {
  call_destroy_hooks(n);
  std::vector<Behaviour*> gone;
  n.collect_in_children(gone, true);
  for (Behaviour* b : gone) unregister_behaviour(*b);
  std::unique_ptr<Node> owned = n.detach();
  owned.reset();
}

void Scene::adopt_root(std::unique_ptr<Node> n) {
  Node& ref = *n;
  roots_.push_back(std::move(n));
  ref.parent_ = nullptr;
  ref.move_to_scene(*this);
}

}  // namespace gt
