/*
 * Reads pixels from the bound framebuffer with glReadPixels and converts between GL's bottom-up
 * rows and top-down screen rows.
 */
#include "platform/render/gl/gl_readback.h"

#include <algorithm>
#include <cstring>

#include <GLES3/gl3.h>

namespace gt {

void read_framebuffer(glm::ivec2 size, std::vector<std::uint8_t>& rgba) {
  size = glm::max(size, glm::ivec2(0));
  const auto row = static_cast<std::size_t>(size.x) * 4;
  rgba.resize(row * static_cast<std::size_t>(size.y));
  // A zero or negative dimension ends here with an empty vector.
  if (rgba.empty()) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows start at the bottom; screens and image files start at the top.
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in: of five, 0 trades with 4 and 1 with 3, while row 2 stays.
  for (int y = 0; y < size.y / 2; ++y) {
    std::uint8_t* a = rgba.data() + row * static_cast<std::size_t>(y);
    std::uint8_t* b = rgba.data() + row * static_cast<std::size_t>(size.y - 1 - y);
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
}

glm::u8vec4 read_pixel(glm::ivec2 screen_point, int height) {
  glm::u8vec4 px{0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // At height 600, screen y 0 reads GL row 599.
  glReadPixels(screen_point.x, height - 1 - screen_point.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &px[0]);
  return px;
}

}  // namespace gt
