// Fuzz target: the bytes of one level file, read as the game reads it (JSON, the level fields,
// the content rules). Any input must end in a level or a refusal, and a level must write out
// and read back as the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "levels/level_asset.h"
#include "rules/level_rules.h"
#include "platform/assets/asset_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<gt::Json> json = gt::AssetLoader::parse_json(text, &error);
  if (!json) return error.empty() ? (std::abort(), 0) : 0;  // a refusal always says why
  const std::optional<gt::LevelAsset> level = gt::parse_level_asset(*json, "LevelF.json", &error);
  if (!level) return error.empty() ? (std::abort(), 0) : 0;
  (void)gt::level_content_faults(*level, "LevelF.json");
  const std::string written = gt::level_asset_to_json_text(*level);
  const std::optional<gt::Json> again = gt::AssetLoader::parse_json(written, &error);
  if (!again) std::abort();
  const std::optional<gt::LevelAsset> reread = gt::parse_level_asset(*again, "LevelF.json", &error);
  if (!reread || gt::level_asset_to_json_text(*reread) != written) std::abort();
  return 0;
}
