#include <gtest/gtest.h>

#include "board/layout3d.h"
#include "platform/core/scene.h"

namespace gt {
namespace {

TEST(Layout3dTest, CentresTheRowWithSpacingByCount) {
  struct Case {
    int count;
    Layout3d::Type type;
    float spacing;
    float first;
  };
  const Case cases[] = {
      {1, Layout3d::Type::Horizontal, 0.5f, 0.f},   {4, Layout3d::Type::Horizontal, 0.5f, -0.75f},
      {5, Layout3d::Type::Horizontal, 0.5f, -1.f},  {6, Layout3d::Type::Horizontal, 0.4f, -1.f},
      {7, Layout3d::Type::Vertical, 0.4f, -1.2f},   {8, Layout3d::Type::Horizontal, 0.4f, -1.4f},
  };
  for (const Case& c : cases) {
    Scene scene("layout");
    Node& row = scene.create_node("row");
    auto& layout = row.add<Layout3d>();
    layout.type = c.type;
    for (int i = 0; i < c.count; ++i) scene.create_node("t", &row);
    layout.SortLayout();
    SCOPED_TRACE(c.count);
    EXPECT_FLOAT_EQ(layout.spacing, c.spacing);
    ASSERT_EQ(layout.Childrend.size(), static_cast<std::size_t>(c.count));
    for (int k = 0; k < c.count; ++k) {
      glm::vec3 p = layout.Childrend[k]->transform().local_position();
      float along = c.type == Layout3d::Type::Horizontal ? p.x : p.z;
      float across = c.type == Layout3d::Type::Horizontal ? p.z : p.x;
      EXPECT_NEAR(along, c.first + c.spacing * static_cast<float>(k), 1e-5f);
      EXPECT_EQ(across, 0.f);
      EXPECT_EQ(p.y, 0.f);
    }
  }
}

}  // namespace
}  // namespace gt
