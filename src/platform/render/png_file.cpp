/*
 * Checks an RGB buffer against its stated size and has stb_image_write, whose implementation this
 * unit compiles, encode it to disk.
 */
#include "platform/render/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace gt {

bool write_png_rgb(const std::string& path, int width, int height,
                   std::span<const std::uint8_t> rgb, std::string* error) {
  // Widening before multiplying keeps large sizes from overflowing int; a 2x2 image must bring
  // exactly 12 bytes.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    if (error != nullptr) {
      *error = path + ": no image to write (" + std::to_string(width) + "x" +
               std::to_string(height) + ", " + std::to_string(rgb.size()) + " bytes)";
    }
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    if (error != nullptr) *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace gt
