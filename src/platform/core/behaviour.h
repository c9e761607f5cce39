#pragma once
// The base of every component. Hooks run on the main thread, in creation order within a phase.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/node.h"

namespace gt {

class Routine;
struct RoutineHandle;

class Behaviour {
 public:
  using Id = SlotTable<Behaviour>::Id;

  Behaviour();
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  static Behaviour* resolve(Id id);
  Id id() const { return id_; }

  Node& node() const { return *node_; }
  Transform& transform() const { return node_->transform(); }
  Scene& scene() const { return node_->scene(); }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { SceneRevision::set(enabled_, enabled, !node_ || node_->read_by_interface()); }
  /// Enabled, on a shown node, and not being destroyed.
  bool is_active() const;
  /// Creation order across the whole app; hooks of one phase run in this order.
  std::uint64_t creation_seq() const { return seq_; }
  bool created() const { return created_; }

  /// Starts a routine owned by this behaviour: it ends when the behaviour is destroyed
  /// (never because the node is hidden). The first step runs at once, up to its first wait.
  RoutineHandle start_routine(Routine routine);
  /// Ends a routine of this behaviour early. A stale handle is ignored.
  void stop_routine(RoutineHandle handle);

  /// The list of its scene that this behaviour joins (see `Listed`), or -1 for none.
  virtual int registry_slot() const { return -1; }
  /// Roots an interface tree (a canvas): its node's subtree, and the nodes above it, are read
  /// by the interface's layout (see Node::read_by_interface).
  virtual bool roots_interface() const { return false; }

 protected:
  /// Once, after the node and the whole template or scene around it are built.
  virtual void on_create() {}
  /// At the first frame in which the node is shown, after creation.
  virtual void on_start() {}
  /// Every frame while enabled and shown.
  virtual void on_frame() {}
  /// When the node is destroyed (end of frame, or the scene unloading).
  virtual void on_destroy() {}

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  Id id_;
  std::uint64_t seq_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool dead_ = false;
};

namespace registry_detail {
int next_slot();
}

/// The list index of a listed kind, the same in every scene.
template <class T>
int registry_slot_of() {
  static const int slot = registry_detail::next_slot();
  return slot;
}

/// Base of the kinds that each scene keeps a list of, for the systems that visit all of one
/// kind every frame (colliders, renderers, canvases): `class Collider : public Listed<Collider>`.
/// The list is reached through `Scene::each<T>()`; derived classes join their base's list.
template <class T>
class Listed : public Behaviour {
 public:
  using ListedAs = T;
  static int listed_slot() { return registry_slot_of<T>(); }
  int registry_slot() const final { return listed_slot(); }
};

/// A typed handle to a behaviour that may be destroyed before the holder.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : id_(target ? target->id() : Behaviour::Id{}) {}  // NOLINT: implicit by design
  T* get() const { return static_cast<T*>(Behaviour::resolve(id_)); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref&) const = default;

 private:
  Behaviour::Id id_;
};

}  // namespace gt
