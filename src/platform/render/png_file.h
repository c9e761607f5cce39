#pragma once
// Writing 8-bit RGB images as PNG files (screenshots, the level tools' plots).

#include <cstdint>
#include <span>
#include <string>

namespace gt {

/// Writes `rgb` (rows top first, 3 bytes a pixel, `width` * `height` pixels) to `path`.
/// Returns false and sets `error` (when given) if the size does not match or the file cannot
/// be written.
bool write_png_rgb(const std::string& path, int width, int height,
                   std::span<const std::uint8_t> rgb, std::string* error = nullptr);

}  // namespace gt
