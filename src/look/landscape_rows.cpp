#include "look/landscape_rows.h"

#include <algorithm>

#include "look/rubber_effect.h"
#include "platform/core/node.h"
#include "platform/core/screen.h"

namespace gt {
namespace {

// The x extent of a row's shown tubes, in the row's own units.
glm::vec2 extent(const Transform& row) {
  glm::vec2 e{0.f};
  bool any = false;
  const Node& node = row.node();
  for (std::size_t i = 0; i < node.child_count(); ++i) {
    const Node& tube = node.child(i);
    if (!tube.active_self()) continue;
    const float x = tube.transform().local_position().x;
    e = any ? glm::vec2(std::min(e.x, x), std::max(e.y, x)) : glm::vec2(x);
    any = true;
  }
  return e;
}

// The rows were put elsewhere, not moved: the balls' soft bodies start at rest there instead
// of wobbling from the jump.
void settle(Transform* const (&rows)[2]) {
  for (Transform* row : rows)
    for (std::size_t i = 0; i < row->node().child_count(); ++i) {
      Node& tube = row->node().child(i);
      for (std::size_t j = 0; j < tube.child_count(); ++j)
        if (auto* rubber = tube.child(j).get<RubberEffect>(); rubber && tube.child(j).active_self()) rubber->ResetMesh();
    }
}

}  // namespace

void LandscapeRows::on_frame() {
  if (!row1 || !row2) return;
  Transform* rows[2] = {row1, row2};
  // A build (or anything else) that moved a row since: that is where it stands in portrait.
  for (int i = 0; i < 2; ++i)
    if (!side_by_side_ || rows[i]->local_position() != placed_[i]) built_[i] = rows[i]->local_position();
  const glm::vec2 screen(Screen::size());
  const bool wide = screen.x > screen.y * kLandscape && row2->node().active_self();
  if (!wide) {
    if (side_by_side_) {
      for (int i = 0; i < 2; ++i) rows[i]->set_local_position(built_[i]);
      settle(rows);
    }
    side_by_side_ = false;
    return;
  }
  // Row 1 on the left, row 2 on the right, both at the board's middle height.
  const glm::vec2 a = extent(*row1), b = extent(*row2);
  const float width = (a.y - a.x) + kGap + (b.y - b.x);
  const float mid_y = (built_[0].y + built_[1].y) * 0.5f;
  placed_[0] = {-width * 0.5f - a.x, mid_y, built_[0].z};
  placed_[1] = {width * 0.5f - b.y, mid_y, built_[1].z};
  bool moved = false;
  for (int i = 0; i < 2; ++i)
    if (rows[i]->local_position() != placed_[i]) {
      rows[i]->set_local_position(placed_[i]);
      moved = true;
    }
  side_by_side_ = true;
  if (moved) settle(rows);
}

}  // namespace gt
