#pragma once
// Makes every tube, ball and coin image before play and hands them out by tag in strict
// rotation. Nothing is created or destroyed during play.

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/single_instance.h"
#include "platform/core/template.h"

namespace gt {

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
  std::unordered_map<std::string, std::deque<Node*>> poolDictionary;

  /// The head copy of the tag's queue, shown and placed at a world position and rotation;
  /// null (and a warning) for a tag without a pool. The copy keeps its parent.
  Node* SpawnFromPool(const std::string& tag, const glm::vec3& position, const glm::quat& rotation);
  /// The head copy, shown, not placed. The tag must exist.
  Node* FreePool(const std::string& tag);
  /// A snapshot of the tag's queue, head first.
  std::vector<Node*> GetFromPool(const std::string& tag) const;
  void CreatenewPool(const std::string& tag, int size, const Template& source);
  void DelletePool(const std::string& tag);
  void CreateObjPool();

 protected:
  void on_instance_create() override;

 private:
  std::deque<Node*> make_queue(const std::string& tag, int size, const Template& source);
  Node* rotate(std::deque<Node*>& queue);
};

}  // namespace gt
