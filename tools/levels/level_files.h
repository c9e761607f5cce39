#pragma once
// Level files on disk: LevelN.json, N in plain decimal from 1.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "levels/level_asset.h"

namespace gt {

/// Reads and parses one level file (a regular file of at most the game's asset size); on
/// failure `error` names the file and the fault.
std::optional<LevelAsset> read_level_file(const std::filesystem::path& path, std::string* error);

/// Writes `level` as `dir`/LevelN.json. Returns false and sets `error` when it cannot.
bool write_level_file(const std::filesystem::path& dir, int number, const LevelAsset& level,
                      std::string* error);

}  // namespace gt
