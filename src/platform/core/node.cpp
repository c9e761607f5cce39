/*
 * Keeps nodes in an owning tree: a parent's child list or the scene's root list holds the
 * unique_ptr, while parent_ only points back. A move takes that pointer out with detach(), puts it
 * in the new list and re-registers the behaviours if the scene differs. The canvas flags follow
 * the links: under_canvas_ spreads down a subtree, over_canvas_ up the ancestors, and together
 * they decide whether a change is counted for the layout. destroy() only marks the node and queues
 * it with its scene.
 */
#include "platform/core/node.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"

namespace gt {
namespace {
SlotTable<Node>& node_slots() {
  static SlotTable<Node> table;
  return table;
}
}  // namespace

// A new node is in no tree yet: Scene::create_node counts it once it sits under a canvas.
Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  id_ = node_slots().acquire(this);
}

Node::~Node() {
  // Children and behaviours go first, while the handle still resolves to this node.
  children_.clear();
  behaviours_.clear();
  node_slots().release(id_);
  count_change();
}

Node* Node::resolve(Id id) { return node_slots().resolve(id); }

int Node::slot_of(const Behaviour& b) { return b.registry_slot(); }

bool Node::active_in_hierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

std::vector<std::unique_ptr<Node>>& Node::sibling_list() {
  return parent_ ? parent_->children_ : scene_->roots_;
}

int Node::sibling_index() const {
  auto& list = const_cast<Node*>(this)->sibling_list();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

bool Node::refused_while_busy(const Node* list_owner, const char* what) const {
  // A null owner stands for the scene's root list, which has no busy count, so it refuses nothing.
  if (!list_owner || !list_owner->busy()) return false;
  log_error("node '{}': cannot {} while the children of '{}' are being walked; do it after the walk "
            "(in on_frame, a routine or a tween's completion)",
            name_, what, list_owner->name_);
  return true;
}

void Node::set_sibling_index(int index) {
  if (refused_while_busy(parent_, "change its place among its siblings")) return;
  auto& list = sibling_list();
  int from = sibling_index();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  auto owned = std::move(list[from]);
  // The target index counts after the removal: moving A to 2 in A B C D gives B C D, then B C A D.
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
  count_change();
}

bool Node::is_ancestor_of(const Node& other) const {
  for (const Node* n = other.parent_; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

// The node must be in its sibling list, as the iterator is used unchecked. parent_ and the canvas
// flags keep their old values, so leaving a canvas is still counted; the caller sets the new
// parent.
std::unique_ptr<Node> Node::detach() {
  auto& list = sibling_list();
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<Node> owned = std::move(*it);
  list.erase(it);
  count_change();
  return owned;
}

void Node::set_parent(Node* parent, bool keep_world_position) {
  if (parent == this || (parent && is_ancestor_of(*parent))) return;
  if (refused_while_busy(parent_, "move it") || refused_while_busy(parent, "move it")) return;
  if (parent == parent_ && parent) {
    // Same parent: only the order changes (becomes the last child).
    set_sibling_index(static_cast<int>(parent_->children_.size()) - 1);
    return;
  }
  // Read before detaching, because world values depend on the parent chain that is about to
  // change.
  glm::vec3 world_pos = transform_.position();
  glm::quat world_rot = transform_.rotation();
  glm::vec3 world_scale = transform_.lossy_scale();

  std::unique_ptr<Node> owned = detach();
  Scene& target_scene = parent ? parent->scene() : *scene_;
  parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    target_scene.roots_.push_back(std::move(owned));
  // Runs while scene_ still names the old scene, which has to give up the behaviours.
  if (&target_scene != scene_) move_to_scene(target_scene);
  // detach() counted the move out of a canvas; this counts the move into one.
  inherit_canvas(parent && parent->under_canvas_);
  mark_ancestors_over_canvas();
  count_change();

  if (keep_world_position) {
    transform_.set_position(world_pos);
    transform_.set_rotation(world_rot);
    glm::vec3 parent_scale = parent ? parent->transform_.lossy_scale() : glm::vec3(1.f);
    // Divided per axis: a world scale of 6 under a parent scale of 2 becomes a local 3.
    transform_.set_local_scale(world_scale / parent_scale);
  }
}

void Node::inherit_canvas(bool parent_under) {
  const bool under = parent_under || holds_canvas_;
  if (under == under_canvas_) return;  // the subtree below already agrees
  under_canvas_ = under;
  for (auto& c : children_) c->inherit_canvas(under);
}

void Node::mark_ancestors_over_canvas() {
  if (!holds_canvas_ && !over_canvas_) return;
  // Stops at the first marked ancestor: marks are set along the whole chain, so those above it
  // have theirs.
  for (Node* n = parent_; n && !n->over_canvas_; n = n->parent_) n->over_canvas_ = true;
}

void Node::move_to_scene(Scene& scene) {
  for (auto& b : behaviours_) scene_->move_behaviour_to(*b, scene);
  scene_ = &scene;
  for (auto& c : children_) c->move_to_scene(scene);
}

Node* Node::find_child(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::find_descendant(std::string_view name) {
  if (name_ == name) return this;
  for (auto& c : children_)
    if (Node* n = c->find_descendant(name)) return n;
  return nullptr;
}

void Node::attach(std::unique_ptr<Behaviour> behaviour) {
  behaviour->node_ = this;
  Behaviour& ref = *behaviour;
  behaviours_.push_back(std::move(behaviour));
  // The flags are set before count_change() reads them, so the behaviour that brings the canvas is
  // itself counted.
  if (ref.roots_interface()) {
    holds_canvas_ = true;
    inherit_canvas(true);
    mark_ancestors_over_canvas();
  }
  count_change();
  scene_->register_behaviour(ref);
  scene_->pending_create_.push_back(&ref);
}

void Node::destroy() {
  if (doomed_) return;
  doomed_ = true;
  count_change();
  scene_->doom(*this);
}

bool Node::is_destroying() const {
  // destroy() marks only the top node of a subtree, so a descendant learns of it through its
  // ancestors.
  for (const Node* n = this; n; n = n->parent_)
    if (n->doomed_) return true;
  return false;
}

}  // namespace gt
