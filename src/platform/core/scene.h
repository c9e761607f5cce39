#pragma once
// A scene: a tree of nodes, the behaviours on them in creation order, and the hook phases.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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
  /// Calls `fn(T&)` for every behaviour of type T in the scene, shown or not, in creation
  /// order. A listed kind (see `Listed`) is read from its list; any other type is searched
  /// among all behaviours. Allocation-free. Behaviours added while the walk runs are not
  /// visited; one removed while it runs is skipped (and an error is logged: destroy nodes
  /// with `Node::destroy()`, which waits for the end of the frame).
  template <class T, class F>
  void each(F&& fn) const {
    Walk walk(*this);
    if constexpr (requires { typename T::ListedAs; }) {
      const int slot = registry_slot_of<typename T::ListedAs>();
      if (slot >= static_cast<int>(lists_.size())) return;
      const std::vector<Behaviour*>& list = lists_[static_cast<std::size_t>(slot)];
      const std::size_t n = list.size();
      for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        if constexpr (std::is_same_v<T, typename T::ListedAs>) {
          fn(*static_cast<T*>(b));
        } else if (auto* t = dynamic_cast<T*>(b)) {
          fn(*t);
        }
      }
    } else {
      const std::size_t n = behaviours_.size();
      for (std::size_t i = 0; i < n; ++i)
        if (auto* t = behaviours_[i] ? dynamic_cast<T*>(behaviours_[i]) : nullptr) fn(*t);
    }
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

  /// This scene alone, for the systems that take a list of scenes.
  std::span<Scene* const> as_list() const { return {&self_, 1}; }

  /// A walk of the scene's lists is running (`each`).
  bool walking() const { return walking_ > 0; }

 private:
  /// Marks a walk of the lists; the last one to end compacts what was removed meanwhile.
  class Walk {
   public:
    explicit Walk(const Scene& scene) : scene_(const_cast<Scene&>(scene)) { ++scene_.walking_; }
    ~Walk() {
      if (--scene_.walking_ == 0 && scene_.holes_) scene_.compact();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    Scene& scene_;
  };
  void compact();
  void remove_from(std::vector<Behaviour*>& list, Behaviour& b);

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
  Scene* self_ = this;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Behaviour*> behaviours_;
  std::vector<std::vector<Behaviour*>> lists_;  // by registry slot, creation order
  std::vector<Behaviour*> pending_create_;
  std::vector<Node::Id> doomed_;
  bool tearing_down_ = false;
  int walking_ = 0;
  bool holes_ = false;  // entries nulled during a walk
};

}  // namespace gt
