#pragma once
// Spaces the tubes of a row evenly around the row's origin.

#include <vector>

#include "platform/core/behaviour.h"

namespace gt {

class Layout3d : public Behaviour {
 public:
  enum class Type { Horizontal = 0, Vertical = 1 };

  Type type = Type::Horizontal;
  float spacing = 0.5f;
  std::vector<Node*> Childrend;

  void SortLayout();
  void Horizontallayout();
  void VerticalLayout();

 private:
  float coordinate(int index, int count) const;
};

}  // namespace gt
