#pragma once
// The shipped level set, read once, for the benchmarks that run over it (link gt_level_tools).

#include <filesystem>
#include <string>
#include <vector>

#include "level_files.h"

namespace gt::bench {

inline const std::vector<LevelAsset>& shipped_levels() {
  static const std::vector<LevelAsset> levels = [] {
    std::vector<LevelAsset> out;
    const std::filesystem::path dir = std::filesystem::path(GT_ASSETS_DIR) / "Level";
    for (int n = 1;; ++n) {
      const auto level = read_level_file(dir / ("Level" + std::to_string(n) + ".json"), nullptr);
      if (!level) break;
      out.push_back(*level);
    }
    return out;
  }();
  return levels;
}

}  // namespace gt::bench
