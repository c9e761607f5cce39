/*
 * Turns a level file into a LevelAsset and back. Reading goes from text to JSON to asset, and the
 * first step that fails ends it with nullopt; writing replaces the whole file in one go.
 */
#include "level_files.h"

#include <fstream>

#include "platform/assets/asset_loader.h"

namespace gt {

std::optional<LevelAsset> read_level_file(const std::filesystem::path& path, std::string* error) {
  const std::string name = path.filename().string();
  // The game's own reading: the same size limit, no blocking on a FIFO, every JSON failure.
  std::string why;
  const std::optional<std::string> text = AssetLoader::read_file(path, &why, kMaxLevelFileBytes);
  if (!text) {
    if (error != nullptr) *error = name + ": " + why;
    return std::nullopt;
  }
  const std::optional<Json> json = AssetLoader::parse_json(*text, &why);
  if (!json) {
    if (error != nullptr) *error = name + ": not valid JSON: " + why;
    return std::nullopt;
  }
  return parse_level_asset(*json, name, error);
}

bool write_level_file(const std::filesystem::path& dir, int number, const LevelAsset& level,
                      std::string* error) {
  const std::filesystem::path path = dir / ("Level" + std::to_string(number) + ".json");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << level_asset_to_json_text(level);
  // The stream buffers, so a full disk may show only when close flushes; testing the stream after
  // it catches failures of opening, writing and closing alike.
  out.close();
  if (!out) {
    if (error != nullptr) *error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace gt
