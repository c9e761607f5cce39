#pragma once
// Reading and writing the level value as JSON (Level/LevelN). Shared by the game's level
// build and the level tools.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/json.h"
#include "rules/level.h"

namespace gt {

/// Level files are a few KB; one past this is refused unread (a stray or damaged file), so
/// the parallel reads of a level folder stay within a few MB each.
inline constexpr std::size_t kMaxLevelFileBytes = 1u << 20;

/// Reads a level asset from its JSON document. Checks the types of every field, and refuses
/// what the game could not build at all: a colour id outside 0..kBallPaletteSize (it indexes
/// the ball materials) and more than kMaxLevelTubes tubes (more than the pool holds).
/// Content rules (ids without gaps, four balls per colour, solvability) are the checker's.
/// On failure returns nothing and, if `error` is given, writes one line naming `file_name`
/// and the field, e.g. "Level7.json: column[2].balls[1].ID: expected an integer".
/// Pure; any thread.
std::optional<LevelAsset> parse_level_asset(const Json& json, std::string_view file_name,
                                            std::string* error);

/// The level number of a file name "LevelN.json" (no leading zeros, N >= 1), else nothing.
std::optional<int> level_number_of(const std::string& file_name);

/// Writes the asset as JSON text in field order, one tube per line (the committed file form).
std::string level_asset_to_json_text(const LevelAsset& level);

}  // namespace gt
