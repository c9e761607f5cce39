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

 protected:
  // Room for a full row before play, so a row's first sort during play does not allocate.
  void on_create() override { Childrend.reserve(16); }

 private:
  float coordinate(int index, int count) const;
};

}  // namespace gt
