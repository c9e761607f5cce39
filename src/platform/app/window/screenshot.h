#pragma once
// PNG screenshots of the bound framebuffer.

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/draw/shape_raster.h"

namespace gt {

/// Writes an image drawn on the CPU (RGBA, straight alpha) as a PNG. False, with a log line,
/// when the file cannot be written or the image is empty.
bool save_png(const std::string& path, const raster::Image& image);

/// Reads the framebuffer of `size` pixels and writes it as an RGB PNG to `path`. False, with
/// a log line, when the file cannot be written.
bool save_screenshot(const std::string& path, glm::ivec2 size);

}  // namespace gt
