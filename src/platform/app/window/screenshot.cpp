/*
 * Writes pixels as PNG files through stb_image_write, either from an image in memory or read back
 * from the framebuffer. The define below places the library's function bodies in this source file,
 * so a second such define elsewhere would clash at link time.
 */
#include "platform/app/window/screenshot.h"

#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/render/gl/gl_readback.h"
#include "platform/log/log.h"

namespace gt {

bool save_png(const std::string& path, const raster::Image& image) {
  // The size tests come first, so an empty image never reaches the encoder; the last argument is
  // the row length in bytes, without padding.
  if (image.size.x <= 0 || image.size.y <= 0 || !stbi_write_png(path.c_str(), image.size.x, image.size.y, 4,
                                                                 image.rgba.data(), image.size.x * 4)) {
    log_error("png: cannot write {} ({}x{})", path, image.size.x, image.size.y);
    return false;
  }
  return true;
}

bool save_screenshot(const std::string& path, glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) {
    log_error("screenshot: nothing to save for a {}x{} framebuffer", size.x, size.y);
    return false;
  }
  std::vector<std::uint8_t> rgba;
  read_framebuffer(size, rgba);
  // Screens are opaque; dropping alpha keeps viewers from showing a see-through image.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 3);
  // Pixel 2 is read from bytes 8 to 10 and written to bytes 6 to 8; byte 11, its alpha, is
  // skipped.
  for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  if (!stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
    log_error("screenshot: cannot write {}", path);
    return false;
  }
  log_info("screenshot: {} ({}x{})", path, size.x, size.y);
  return true;
}

}  // namespace gt
