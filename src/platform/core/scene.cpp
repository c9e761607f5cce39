/*
 * Runs the life of behaviours through their hooks: on_create from a pending queue, on_start and
 * on_frame from the creation-ordered list, on_destroy when a doomed node is taken out or the scene
 * ends. A behaviour sits in the scene-wide list and, if its kind has a slot, in that slot's list
 * too; registering and unregistering keep both in step. Nodes own the behaviours, and the lists
 * here only point at them, so entries must leave before the nodes are freed.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/log/log.h"

namespace gt {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  tearing_down_ = true;
  // Every root's hooks run before a node is freed, so on_destroy can still reach the rest of the
  // tree. The roots are then cleared by hand because, as members, they would outlive the behaviour
  // lists.
  for (auto& r : roots_) call_destroy_hooks(*r);
  roots_.clear();
}

Node& Scene::create_node(std::string name, Node* parent) {
  auto owned = std::make_unique<Node>(*this, std::move(name));
  Node& ref = *owned;
  // A parent from another scene is ignored and the node becomes a root here.
  if (parent && &parent->scene() != this) parent = nullptr;
  ref.parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    roots_.push_back(std::move(owned));
  ref.inherit_canvas(parent && parent->under_canvas_);
  ref.count_change();
  return ref;
}

Node& Scene::instantiate(const Template& source, Node* parent) {
  // With 2 behaviours pending from an outer build and 3 made by this copy, mark is 2: entries 2, 3
  // and 4 run, each found at index 2 because the one before it was erased. Behaviours that an
  // on_create adds land behind them and run in this loop too.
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
    // Taken out before the hook runs, since on_create may itself add to or flush this queue.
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

namespace registry_detail {
int next_slot() {
  static int slots = 0;
  return slots++;
}
}  // namespace registry_detail

namespace {
// Kept in creation order, also when a subtree moves in from another scene.
void insert_in_order(std::vector<Behaviour*>& list, Behaviour& b) {
  // Finds the first entry created later: 7 goes into 3, 5, 9 just before 9. The check on x keeps a
  // hole from being dereferenced.
  auto it = std::upper_bound(list.begin(), list.end(), b.creation_seq(), [](std::uint64_t seq, Behaviour* x) {
    return x && seq < x->creation_seq();
  });
  list.insert(it, &b);
}
}  // namespace

void Scene::register_behaviour(Behaviour& b) {
  insert_in_order(behaviours_, b);
  if (const int slot = b.registry_slot(); slot >= 0) {
    // Slots are numbered across all scenes, so this scene may meet a slot beyond the lists it has
    // so far; a negative slot means the kind has no list.
    if (slot >= static_cast<int>(lists_.size())) lists_.resize(static_cast<std::size_t>(slot) + 1);
    insert_in_order(lists_[static_cast<std::size_t>(slot)], b);
  }
}

void Scene::remove_from(std::vector<Behaviour*>& list, Behaviour& b) {
  auto it = std::find(list.begin(), list.end(), &b);
  if (it == list.end()) return;
  if (walking_ > 0) {
    // A walk is reading this list: leave a hole it skips, and close it when the walk ends.
    *it = nullptr;
    holes_ = true;
    return;
  }
  list.erase(it);
}

void Scene::unregister_behaviour(Behaviour& b) {
  if (walking_ > 0 && !tearing_down_)
    log_error("scene '{}': a behaviour of node '{}' was removed during a walk of the scene's lists; "
              "destroy nodes with Node::destroy(), which waits for the end of the frame",
              name_, b.node().name());
  remove_from(behaviours_, b);
  if (const int slot = b.registry_slot(); slot >= 0 && slot < static_cast<int>(lists_.size()))
    remove_from(lists_[static_cast<std::size_t>(slot)], b);
  auto pit = std::find(pending_create_.begin(), pending_create_.end(), &b);
  if (pit != pending_create_.end()) pending_create_.erase(pit);
}

void Scene::compact() {
  holes_ = false;
  // std::erase keeps the remaining entries in their order, so the lists stay sorted by creation.
  auto drop_holes = [](std::vector<Behaviour*>& list) { std::erase(list, nullptr); };
  drop_holes(behaviours_);
  for (auto& list : lists_) drop_holes(list);
}

void Scene::move_behaviour_to(Behaviour& b, Scene& target) {
  // Has to be read first: unregister_behaviour also drops the behaviour from the pending queue,
  // and its on_create would be lost in the move.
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
    // A behaviour that is not active keeps started_ false and is tried again on the next pass, so
    // on_start waits for the first pass that finds it active.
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
    // Null when an earlier entry already destroyed this node along with its ancestor.
    Node* n = Node::resolve(doomed_[i]);
    if (n && &n->scene() == this) destroy_now(*n);
  }
  doomed_.clear();
}

void Scene::call_destroy_hooks(Node& n) {
  for (auto& b : n.behaviours_) {
    if (b->dead_) continue;
    // on_destroy pairs with on_create: a behaviour whose on_create never ran is only marked dead.
    if (b->created_) b->on_destroy();
    b->dead_ = true;
  }
  for (auto& c : n.children_) call_destroy_hooks(*c);
}

void Scene::destroy_now(Node& n) {
  if (n.parent() && n.parent()->busy()) {
    // Only end-of-frame destruction gets here, never inside a walk; keep the node for a
    // later frame rather than pull it out of a list in use.
    log_error("node '{}': not destroyed while the children of '{}' are being walked", n.name(), n.parent()->name());
    return;
  }
  // The hooks see the subtree still linked and registered; only then are its behaviours
  // unregistered and the nodes detached and freed.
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
  ref.inherit_canvas(false);
  ref.count_change();
  // Comes last because move_to_scene takes the behaviours from the scene the node still names.
  ref.move_to_scene(*this);
}

}  // namespace gt
