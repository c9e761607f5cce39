/*
 * Turns a level's JSON into a LevelAsset and back, and takes a level's number from its file name.
 * Parsing walks from the top fields to the tubes to the balls through one Reader, which words the
 * errors; the first failure ends it with an empty result, so a caller never gets a half-filled
 * level. The writer uses the same keys as the parser, so text written from an accepted level can
 * be parsed again.
 */
#include "levels/level_asset.h"

#include <charconv>
#include <limits>

namespace gt {
namespace {

// Keeps a view of the file name and a pointer to the caller's string, so both must outlive it.
class Reader {
 public:
  Reader(std::string_view file, std::string* error) : file_(file), error_(error) {}

  // The result is false in every case, so read_int can report and return in one statement. The
  // message replaces what the string held before.
  bool fail(const std::string& path, std::string_view what) {
    if (error_ != nullptr) {
      *error_ = std::string(file_) + ": " + path + ": " + std::string(what);
    }
    return false;
  }

  // A signed 32-bit integer field of `object`; doubles such as 3.0 are refused on purpose.
  bool read_int(const Json& object, const char* key, const std::string& path, int32_t& out) {
    const auto it = object.find(key);
    if (it == object.end()) return fail(path, "missing");
    // Unsigned values are compared as unsigned first. Read as int64_t, 18446744073709551615 would
    // turn into -1 and pass the range test below.
    if (it->is_number_unsigned()) {
      if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return fail(path, "outside the signed 32-bit range");
      }
      out = static_cast<int32_t>(it->get<uint64_t>());
      return true;
    }
    // Unsigned values have already returned, so only signed ones get past here; 3.5, true and "3"
    // are all refused.
    if (!it->is_number_integer()) return fail(path, "expected an integer");
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      return fail(path, "outside the signed 32-bit range");
    }
    out = static_cast<int32_t>(v);
    return true;
  }

  // The pointer leads into the caller's document, without a copy, and is valid only while that
  // document lives unchanged. An empty array is accepted.
  const Json* read_array(const Json& object, const char* key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) {
      fail(path, "missing");
      return nullptr;
    }
    if (!it->is_array()) {
      fail(path, "expected an array");
      return nullptr;
    }
    return &*it;
  }

 private:
  std::string_view file_;
  std::string* error_;
};

}  // namespace

// On success `error` is left untouched, so callers must judge by the result and not by whether the
// string is empty.
std::optional<LevelAsset> parse_level_asset(const Json& json, std::string_view file_name,
                                            std::string* error) {
  Reader r(file_name, error);
  if (!json.is_object()) {
    r.fail("(top)", "expected an object");
    return std::nullopt;
  }
  LevelAsset level;
  if (!r.read_int(json, "Gold", "Gold", level.Gold) ||
      !r.read_int(json, "percent150G", "percent150G", level.percent150G) ||
      !r.read_int(json, "percentGiftTheme", "percentGiftTheme", level.percentGiftTheme)) {
    return std::nullopt;
  }
  // The proved shortest solution: older files and levels whose shortest is not proved have
  // none; a value that cannot be a solution's length is a damaged file.
  if (json.contains("best")) {
    // read_int treats a missing key as a failure, hence the contains test around it. A key that is
    // present but null is still refused.
    if (!r.read_int(json, "best", "best", level.best)) return std::nullopt;
    if (level.best < 1 || level.best > kMaxBestMoves) {
      r.fail("best", std::to_string(level.best) + " is not a solution length (1.." +
                         std::to_string(kMaxBestMoves) + " moves)");
      return std::nullopt;
    }
  }
  const Json* columns = r.read_array(json, "column", "column");
  if (columns == nullptr) return std::nullopt;
  // Tested before the reserve and the loop, so an oversized array is refused without building any
  // tube.
  if (columns->size() > static_cast<size_t>(kMaxLevelTubes)) {
    r.fail("column", std::to_string(columns->size()) + " tubes, more than the " +
                         std::to_string(kMaxLevelTubes) + " the board can hold");
    return std::nullopt;
  }
  level.column.reserve(columns->size());
  for (size_t c = 0; c < columns->size(); ++c) {
    const std::string cpath = "column[" + std::to_string(c) + "]";
    const Json& cj = (*columns)[c];
    if (!cj.is_object()) {
      r.fail(cpath, "expected an object");
      return std::nullopt;
    }
    ColumnAsset column;
    if (!r.read_int(cj, "ID", cpath + ".ID", column.ID)) return std::nullopt;
    const Json* balls = r.read_array(cj, "balls", cpath + ".balls");
    if (balls == nullptr) return std::nullopt;
    column.balls.reserve(balls->size());
    for (size_t b = 0; b < balls->size(); ++b) {
      const std::string bpath = cpath + ".balls[" + std::to_string(b) + "]";
      const Json& bj = (*balls)[b];
      if (!bj.is_object()) {
        r.fail(bpath, "expected an object");
        return std::nullopt;
      }
      BallAsset ball;
      if (!r.read_int(bj, "ID", bpath + ".ID", ball.ID)) return std::nullopt;
      // Both ends are allowed: kBallPaletteSize itself is a valid ID, which makes one more ID than
      // the constant says.
      if (ball.ID < 0 || ball.ID > kBallPaletteSize) {
        r.fail(bpath + ".ID", "colour " + std::to_string(ball.ID) + " outside the palette 0.." +
                                  std::to_string(kBallPaletteSize));
        return std::nullopt;
      }
      column.balls.push_back(ball);
    }
    level.column.push_back(std::move(column));
  }
  return level;
}

// The whole name must match, with case: "Level12.json" gives 12, while "level12.json",
// "Level0.json" and "Level12.json.bak" give nothing. Refusing leading zeros leaves one spelling
// per number, so two files cannot claim the same level.
std::optional<int> level_number_of(const std::string& file_name) {
  const std::string prefix = "Level";
  const std::string suffix = ".json";
  // Prefix and suffix take ten characters, so "Level.json" stops here. This also keeps the size
  // subtractions below from wrapping and the two parts from overlapping.
  if (file_name.size() <= prefix.size() + suffix.size()) return std::nullopt;
  if (file_name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  if (file_name.compare(file_name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  const std::string digits =
      file_name.substr(prefix.size(), file_name.size() - prefix.size() - suffix.size());
  // Nine digits reach 999999999, which fits a 32-bit int; ten could go past 2147483647.
  if (digits.empty() || digits[0] == '0' || digits.size() > 9) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;  // from_chars would take a sign
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string level_asset_to_json_text(const LevelAsset& level) {
  std::string out = "{\"Gold\": " + std::to_string(level.Gold) +
                    ", \"percent150G\": " + std::to_string(level.percent150G) +
                    ", \"percentGiftTheme\": " + std::to_string(level.percentGiftTheme);
  // Left out when there is no proved length, because the parser refuses a "best" of 0.
  if (level.best > 0) out += ", \"best\": " + std::to_string(level.best);
  out += ", \"column\": [";
  for (size_t c = 0; c < level.column.size(); ++c) {
    // The separator goes before each tube but the first, so no trailing comma is left, which JSON
    // does not allow.
    out += c == 0 ? "\n  " : ",\n  ";
    out += "{\"ID\": " + std::to_string(level.column[c].ID) + ", \"balls\": [";
    for (size_t b = 0; b < level.column[c].balls.size(); ++b) {
      if (b != 0) out += ", ";
      out += "{\"ID\": " + std::to_string(level.column[c].balls[b].ID) + "}";
    }
    out += "]}";
  }
  out += level.column.empty() ? "]}\n" : "\n]}\n";
  return out;
}

}  // namespace gt
