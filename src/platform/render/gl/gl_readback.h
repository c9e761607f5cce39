#pragma once
// Reading the bound framebuffer back to the CPU (screenshots, tests). Needs a current context.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace gt {

/// RGBA8 pixels of the framebuffer's `size`, rows from the top of the screen down.
void read_framebuffer(glm::ivec2 size, std::vector<std::uint8_t>& rgba);
/// One pixel at a screen point (pixels, origin top left) of a framebuffer `height` tall.
glm::u8vec4 read_pixel(glm::ivec2 screen_point, int height);

}  // namespace gt
