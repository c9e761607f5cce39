/*
 * Each sort lists the node's children afresh, then centres them on local x or z, setting the other
 * two coordinates to zero.
 */
#include "board/layout3d.h"

namespace gt {

void Layout3d::SortLayout() {
  // Overwrites any spacing set from outside; six children at 0.4 span 2.0, just as five do at 0.5.
  spacing = node().child_count() > 5 ? 0.4f : 0.5f;
  Childrend.clear();
  Childrend.reserve(16);
  for (std::size_t i = 0; i < node().child_count(); ++i) Childrend.push_back(&node().child(i));
  if (type == Type::Horizontal)
    Horizontallayout();
  else
    VerticalLayout();
}

float Layout3d::coordinate(int k, int c) const {
  int half = c / 2;
  if (c % 2 == 1) return spacing * static_cast<float>(k - half);
  // An even count has no middle child: four at 0.5 land on -0.75, -0.25, 0.25 and 0.75.
  return (static_cast<float>(k - half) + 0.5f) * spacing;
}

void Layout3d::Horizontallayout() {
  int c = static_cast<int>(Childrend.size());
  for (int k = 0; k < c; ++k) Childrend[k]->transform().set_local_position({coordinate(k, c), 0.f, 0.f});
}

void Layout3d::VerticalLayout() {
  int c = static_cast<int>(Childrend.size());
  for (int k = 0; k < c; ++k) Childrend[k]->transform().set_local_position({0.f, 0.f, coordinate(k, c)});
}

}  // namespace gt
