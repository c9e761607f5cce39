#pragma once
// A node of a scene: a name, a shown flag, a transform, children and behaviours.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_revision.h"
#include "platform/core/transform.h"

namespace gt {

class Behaviour;
class Scene;

class Node {
 public:
  using Id = SlotTable<Node>::Id;

  Node(Scene& scene, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  /// The live node behind a handle, or null once it was destroyed.
  static Node* resolve(Id id);
  Id id() const { return id_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool active_self() const { return active_; }
  /// Shown itself and every ancestor shown.
  bool active_in_hierarchy() const;
  void show() { set_active(true); }
  void hide() { set_active(false); }
  void set_active(bool active) { SceneRevision::set(active_, active, read_by_interface()); }

  /// The interface's layout may read this node: it or an ancestor holds a canvas (it is laid
  /// out with the interface), or a descendant does (its being shown and turned reaches the
  /// canvas). Only writes to such nodes count a SceneRevision. Never false for a node the
  /// layout reads; it may stay true for a node that left a canvas's ancestry.
  bool read_by_interface() const { return under_canvas_ || over_canvas_; }
  /// It or an ancestor holds a canvas.
  bool under_canvas() const { return under_canvas_; }

  Node* parent() const { return parent_; }
  std::size_t child_count() const { return children_.size(); }
  Node& child(std::size_t i) const { return *children_[i]; }
  /// Room for `count` children, so re-parenting onto this node during play does not allocate.
  void reserve_children(std::size_t count) { children_.reserve(count); }
  /// Position among the parent's children (or the scene's roots).
  int sibling_index() const;
  /// Moves the node among its siblings; out-of-range values clamp.
  void set_sibling_index(int index);
  /// Re-parents the node as the new parent's last child. `parent` null makes it a root of
  /// its scene. With `keep_world_position` the world position, rotation and scale stay;
  /// otherwise the local values stay. Re-parenting under one's own descendant is refused.
  void set_parent(Node* parent, bool keep_world_position = true);
  bool is_ancestor_of(const Node& other) const;

  /// A direct child by name, or null.
  Node* find_child(std::string_view name) const;
  /// The first node by name in this subtree, depth-first, self included, hidden included.
  Node* find_descendant(std::string_view name);

  /// Adds a behaviour. Its on_create runs when the template or scene build that made it
  /// finishes (or at the next frame).
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  /// The first behaviour of type T on this node only, or null.
  template <class T>
  T* get() const {
    if constexpr (requires { typename T::ListedAs; }) {
      if constexpr (std::is_same_v<T, typename T::ListedAs>) {
        // A listed kind knows its slot: no cast needed to find it.
        const int slot = T::listed_slot();
        for (const auto& b : behaviours_)
          if (slot_of(*b) == slot) return static_cast<T*>(b.get());
        return nullptr;
      }
    }
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  /// Self first, then children depth-first; hidden nodes included.
  template <class T>
  T* find_in_children() {
    if (T* t = get<T>()) return t;
    for (auto& c : children_)
      if (T* t = c->find_in_children<T>()) return t;
    return nullptr;
  }
  /// Self first, then the parent chain.
  template <class T>
  T* find_in_parents() {
    for (Node* n = this; n; n = n->parent_)
      if (T* t = n->get<T>()) return t;
    return nullptr;
  }
  /// Every T in this subtree, depth-first, appended to `out`.
  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_hidden = true) {
    if (!include_hidden && !active_) return;
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    for (auto& c : children_) c->collect_in_children(out, include_hidden);
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  /// Marks a walk over this node's children that calls out (a visitor): while one runs, the
  /// children may be added (a walk does not visit them) but not moved or removed; those
  /// operations are refused with an error in the log.
  class Walk {
   public:
    explicit Walk(Node& node) : node_(node) { ++node_.busy_; }
    ~Walk() { --node_.busy_; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    Node& node_;
  };
  /// A walk over this node's children is running.
  bool busy() const { return busy_ > 0; }

  /// Marks this node and its subtree for destruction at the end of the frame.
  void destroy();
  /// Destruction is pending (the node still exists until the end of the frame).
  bool is_destroying() const;

 private:
  friend class Scene;
  friend class SceneManager;
  void attach(std::unique_ptr<Behaviour> behaviour);
  std::vector<std::unique_ptr<Node>>& sibling_list();
  std::unique_ptr<Node> detach();
  /// Logs and returns true when `list_owner`'s children are being walked.
  bool refused_while_busy(const Node* list_owner, const char* what) const;
  static int slot_of(const Behaviour& b);
  void move_to_scene(Scene& scene);
  /// Counts a change of this node in the SceneRevision when the layout may read it.
  void count_change() const {
    if (read_by_interface()) SceneRevision::bump();
  }
  /// Sets under_canvas_ through the subtree after the node came under `parent_under` or
  /// left it (or gained a canvas); a subtree whose root keeps its value is left alone.
  void inherit_canvas(bool parent_under);
  /// Marks the ancestors as over a canvas when this subtree holds one.
  void mark_ancestors_over_canvas();

  Scene* scene_;
  std::string name_;
  Transform transform_{*this};
  bool active_ = true;
  bool doomed_ = false;
  bool holds_canvas_ = false;
  bool under_canvas_ = false;
  bool over_canvas_ = false;
  int busy_ = 0;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  Id id_;
};

}  // namespace gt
