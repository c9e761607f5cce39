#pragma once
// A scene: a tree of nodes, the behaviours on them in creation order, and the hook phases.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/node.h"
#include "platform/core/template.h"

namespace gt {

class Scene {
 public:
  explicit Scene(std::string name);
  /// Destroys every node; each behaviour gets on_destroy.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  /// A new empty node, shown, as the last child of `parent` (or a root).
  Node& create_node(std::string name, Node* parent = nullptr);
  /// Builds a copy of a template and runs on_create of everything it made, in creation order.
  Node& instantiate(const Template& source, Node* parent = nullptr);
  /// Runs on_create of every behaviour added since the last flush, in creation order.
  void flush_created();

  std::size_t root_count() const { return roots_.size(); }
  Node& root(std::size_t i) const { return *roots_[i]; }
  /// The first node with that name, depth-first over the roots; hidden nodes included.
  Node* find(std::string_view name) const;
  /// Behaviours of type T on shown nodes, in tree order.
  template <class T>
  std::vector<T*> find_all() const {
    std::vector<T*> out;
    for (auto& r : roots_) r->collect_in_children(out, false);
    return out;
  }
  template <class T>
  T* find_first() const {
    for (auto& r : roots_)
      if (T* t = first_shown<T>(*r)) return t;
    return nullptr;
  }

  // Frame phases, run by the frame loop.
  void run_start();
  void run_frame();
  void run_destroyed();

  /// Behaviours in creation order (including ones pending destruction).
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

 private:
  friend class Node;
  friend class SceneManager;
  template <class T>
  static T* first_shown(Node& n) {
    if (!n.active_self()) return nullptr;
    if (T* t = n.get<T>()) return t;
    for (std::size_t i = 0; i < n.child_count(); ++i)
      if (T* t = first_shown<T>(n.child(i))) return t;
    return nullptr;
  }
  void register_behaviour(Behaviour& b);
  void unregister_behaviour(Behaviour& b);
  void move_behaviour_to(Behaviour& b, Scene& target);
  void doom(Node& n);
  void destroy_now(Node& n);
  void call_destroy_hooks(Node& n);
  void adopt_root(std::unique_ptr<Node> n);

  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> pending_create_;
  std::vector<Node::Id> doomed_;
  bool tearing_down_ = false;
};

}  // namespace gt
