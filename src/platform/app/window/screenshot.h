#pragma once
// PNG screenshots of the bound framebuffer.

#include <string>

#include <glm/glm.hpp>

namespace gt {

/// Reads the framebuffer of `size` pixels and writes it as an RGB PNG to `path`. False, with
/// a log line, when the file cannot be written.
bool save_screenshot(const std::string& path, glm::ivec2 size);

}  // namespace gt
