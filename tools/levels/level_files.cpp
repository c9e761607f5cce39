#include "level_files.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/assets/json.h"

namespace gt {

std::optional<int> level_number_of(const std::string& file_name) {
  const std::string prefix = "Level";
  const std::string suffix = ".json";
  if (file_name.size() <= prefix.size() + suffix.size()) return std::nullopt;
  if (file_name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  if (file_name.compare(file_name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  const std::string digits =
      file_name.substr(prefix.size(), file_name.size() - prefix.size() - suffix.size());
  if (digits.empty() || digits[0] == '0' || digits.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<LevelAsset> read_level_file(const std::filesystem::path& path, std::string* error) {
  const std::string name = path.filename().string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = name + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    // Parse again for the position of the fault; only bad files pay for it.
    try {
      json = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
      if (error != nullptr) *error = name + ": not valid JSON: " + e.what();
    }
    return std::nullopt;
  }
  return parse_level_asset(json, name, error);
}

bool write_level_file(const std::filesystem::path& dir, int number, const LevelAsset& level,
                      std::string* error) {
  const std::filesystem::path path = dir / ("Level" + std::to_string(number) + ".json");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << level_asset_to_json_text(level);
  out.close();
  if (!out) {
    if (error != nullptr) *error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace gt
