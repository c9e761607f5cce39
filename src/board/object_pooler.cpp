/*
 * Keeps one queue of ready-made nodes per tag and reuses them in a circle. The queues are filled
 * from the pools list when the instance is created, or later by CreatenewPool(), and both go
 * through make_queue(). SpawnFromPool() and FreePool() take the head through rotate(), which
 * leaves it in the queue, so there is no call to give a copy back.
 */
#include "board/object_pooler.h"

#include "platform/log/log.h"

#include "platform/core/scene.h"

namespace gt {

ObjectPooler*& ObjectPooler::Instance = SingleInstance<ObjectPooler>::instance;

// Clearing drops the queues but does not destroy their nodes.
void ObjectPooler::on_instance_create() {
  poolDictionary.clear();
  CreateObjPool();
}

PoolQueue ObjectPooler::make_queue(const std::string& tag, int size, const Template& source) {
  PoolQueue queue;
  if (!source) {
    log_error("pool \"{}\" has no template; it stays empty", tag);
    return queue;
  }
  for (int i = 0; i < size; ++i) {
    // Copies are parented to the pooler's node and stay hidden until rotate() shows them.
    Node& copy = scene().instantiate(source, &node());
    copy.hide();
    queue.push_back(&copy);
  }
  return queue;
}

void ObjectPooler::CreateObjPool() {
  for (const Pool& pool : pools) {
    // A tag named twice keeps its first pool; an empty pool could only ever hand out nothing.
    if (poolDictionary.contains(pool.tag)) {
      log_error("pool tag \"{}\" is named twice; the second is ignored", pool.tag);
      continue;
    }
    if (pool.size <= 0) {
      log_error("pool \"{}\" has size {}; it gets no pool", pool.tag, pool.size);
      continue;
    }
    poolDictionary.emplace(pool.tag, make_queue(pool.tag, pool.size, pool.template_));
  }
}

std::span<Node* const> ObjectPooler::pooled(std::string_view tag) const {
  auto it = poolDictionary.find(std::string(tag));
  if (it == poolDictionary.end()) return {};
  // The span views the queue's own storage, so it must not be kept past DelletePool() for this
  // tag.
  return it->second.items();
}

void ObjectPooler::CreatenewPool(const std::string& tag, int size, const Template& source) {
  if (poolDictionary.contains(tag) || size <= 0) return;
  poolDictionary.emplace(tag, make_queue(tag, size, source));
}

// In a pool of three the fourth call returns the first copy again, even if it is still in use. A
// larger pool is the way to keep more copies out at once.
Node* ObjectPooler::rotate(PoolQueue& queue) {
  if (queue.empty()) return nullptr;
  Node* head = queue.rotate();
  head->show();
  return head;
}

Node* ObjectPooler::SpawnFromPool(const std::string& tag, const glm::vec3& position,
                                  const glm::quat& rotation) {
  auto it = poolDictionary.find(tag);
  if (it == poolDictionary.end()) {
    log_warning("Pool whit tag{}doesnt excist", tag);
    return nullptr;
  }
  Node* copy = rotate(it->second);
  if (copy) {
    copy->transform().set_position(position);
    copy->transform().set_rotation(rotation);
  }
  return copy;
}

Node* ObjectPooler::FreePool(const std::string& tag) {
  auto it = poolDictionary.find(tag);
  return it == poolDictionary.end() ? nullptr : rotate(it->second);
}

std::vector<Node*> ObjectPooler::GetFromPool(const std::string& tag) const {
  auto it = poolDictionary.find(tag);
  if (it == poolDictionary.end()) return {};
  return it->second.snapshot();
}

void ObjectPooler::DelletePool(const std::string& tag) {
  auto it = poolDictionary.find(tag);
  if (it == poolDictionary.end()) return;
  for (Node* copy : it->second.snapshot()) copy->destroy();
  poolDictionary.erase(it);
}

}  // namespace gt
