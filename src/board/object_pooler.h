#pragma once
// Makes every tube, ball and coin image before play and hands them out by tag in strict
// rotation. Nothing is created or destroyed during play.

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/single_instance.h"
#include "platform/core/template.h"

namespace gt {

/// A first-in-first-out queue of pooled copies that always holds the same copies: handing
/// one out moves it from the head to the tail without touching the heap.
class PoolQueue {
 public:
  void push_back(Node* copy) { items_.push_back(copy); }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  /// The head, which moves to the tail.
  Node* rotate() {
    Node* head = items_[head_];
    head_ = (head_ + 1) % items_.size();
    return head;
  }
  /// Every copy, in no set order. Transient; no allocation.
  std::span<Node* const> items() const { return items_; }
  /// Head first.
  std::vector<Node*> snapshot() const {
    std::vector<Node*> out;
    out.reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) out.push_back(items_[(head_ + i) % items_.size()]);
    return out;
  }

 private:
  std::vector<Node*> items_;
  std::size_t head_ = 0;
};

class ObjectPooler : public SingleInstance<ObjectPooler> {
 public:
  struct Pool {
    std::string tag;
    Template template_;  // `template` is a keyword
    int size = 0;
  };

  /// The single instance (the pool's public name for it).
  static ObjectPooler*& Instance;

  std::vector<Pool> pools;
  std::unordered_map<std::string, PoolQueue> poolDictionary;

  /// The head copy of the tag's queue, shown and placed at a world position and rotation;
  /// null (and a warning) for a tag without a pool. The copy keeps its parent.
  Node* SpawnFromPool(const std::string& tag, const glm::vec3& position, const glm::quat& rotation);
  /// The head copy, shown, not placed. The tag must exist.
  Node* FreePool(const std::string& tag);
  /// Every copy of the tag, in no set order; empty for a tag without a pool. Transient; no
  /// allocation for short tags.
  std::span<Node* const> pooled(std::string_view tag) const;
  /// A snapshot of the tag's queue, head first.
  std::vector<Node*> GetFromPool(const std::string& tag) const;
  void CreatenewPool(const std::string& tag, int size, const Template& source);
  void DelletePool(const std::string& tag);
  void CreateObjPool();

 protected:
  void on_instance_create() override;

 private:
  PoolQueue make_queue(const std::string& tag, int size, const Template& source);
  Node* rotate(PoolQueue& queue);
};

}  // namespace gt
