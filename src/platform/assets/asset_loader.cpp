/*
 * Turns a resource path into a file below root_, reads it whole and parses it as JSON. The path
 * text is checked before it is joined to the root, and nesting is measured before the parser runs.
 * The static helpers hand their reason back as text; load_text() and load_json() chain them and
 * write the log entry, so a failed load is logged where it happened and the callers above only
 * pass the empty result on.
 */
#include "platform/assets/asset_loader.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/log/log.h"

namespace gt {
namespace fs = std::filesystem;

namespace {
// nlohmann's messages start with a tag such as "[json.exception.parse_error.101] "; the rest
// names line and column.
std::string without_tag(std::string_view message) {
  if (auto close = message.find("] "); close != std::string_view::npos) message.remove_prefix(close + 2);
  // The parser quotes what it read ('...'), which may be most of the file: an excerpt will do.
  constexpr std::size_t kExcerpt = 40;
  std::string out;
  while (!message.empty()) {
    const std::size_t open = message.find('\'');
    if (open == std::string_view::npos) break;
    std::size_t close = message.find('\'', open + 1);
    if (close == std::string_view::npos) close = message.size();
    const std::size_t length = close - open - 1;
    // Copies up to and including the opening quote, then at most kExcerpt bytes of what it quotes:
    // with the quote at index 10 and 100 bytes inside, 51 bytes go out, followed by "... (100
    // bytes)" and the closing quote.
    out += message.substr(0, open + 1 + std::min(length, kExcerpt));
    if (length > kExcerpt) out += "... (" + std::to_string(length) + " bytes)";
    out += close < message.size() ? "'" : "";
    // Without a closing quote, close + 1 lies past the end, and remove_prefix() must not be given
    // more than the size.
    message.remove_prefix(std::min(close + 1, message.size()));
  }
  out += message;
  return out;
}
}  // namespace

AssetLoader::AssetLoader(fs::path root) : root_(std::move(root)) {}

AssetLoader& AssetLoader::main() {
  static AssetLoader loader;
  return loader;
}

const char* AssetLoader::refusal(std::string_view resource_path) {
  if (resource_path.empty()) return "empty path";
  // Joining an absolute path with operator/ discards the left side, so root_ would drop out of the
  // result.
  if (resource_path.front() == '/') return "absolute path";
  for (char c : resource_path) {
    if (c == '\\') return "backslash in path";
    if (c == '\0') return "NUL in path";
    if (c == ':') return "colon in path";
  }
  std::size_t start = 0;
  // The <= lets the loop see the empty part after a trailing slash: "Level/" has size 6, its
  // second pass starts at 6 and finds nothing there. For "Level" start becomes 6, past the size of
  // 5, and the loop ends.
  while (start <= resource_path.size()) {
    std::size_t end = resource_path.find('/', start);
    if (end == std::string_view::npos) end = resource_path.size();
    std::string_view part = resource_path.substr(start, end - start);
    if (part.empty()) return "empty path part";
    if (part == "..") return "'..' in path";
    if (part == ".") return "'.' in path";
    start = end + 1;
  }
  return nullptr;
}

std::optional<fs::path> AssetLoader::resolve(std::string_view resource_path,
                                             std::string_view ext) const {
  if (refusal(resource_path) != nullptr) return std::nullopt;
  std::string name(resource_path);
  // Appended as text, so a dot in the name stays: "a.b" with ".json" gives "a.b.json".
  name += ext;
  return root_ / fs::path(name);
}

std::optional<std::string> AssetLoader::read_file(const fs::path& file, std::string* error,
                                                  std::size_t max_bytes) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  std::error_code ec;
  const auto status = fs::status(file, ec);
  // A missing file can set ec too; it is let through here so that the next check can tell "not
  // found" from a dangling link.
  if (ec && ec != std::errc::no_such_file_or_directory) return fail("cannot be examined: " + ec.message());
  if (!fs::exists(status)) {
    // A link whose target is gone is named as such: the file is "there" in a listing.
    if (fs::is_symlink(fs::symlink_status(file, ec))) return fail("is a link to a missing file");
    return fail("not found");
  }
  // Anything else (a folder, a FIFO that would block the read, a device) is not an asset.
  if (!fs::is_regular_file(status)) return fail("is not a regular file");
  const auto size = fs::file_size(file, ec);
  if (ec) return fail("cannot be sized: " + ec.message());
  if (size > max_bytes)
    return fail("is " + std::to_string(size) + " bytes, more than the " + std::to_string(max_bytes) +
                " such a file of the game may have");
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // read() fails when fewer than `size` bytes arrive, so a file that shrank since it was measured
  // is an error, not text padded with NULs. An empty file succeeds and gives an empty string,
  // which is not the same as nothing.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) return fail("cannot be read");
  return text;
}

namespace {
// The byte where nesting first goes past `limit`, if it does; strings are skipped.
std::optional<std::size_t> too_deep(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64 the 64th open bracket passes and the 65th returns its index. Brackets
      // are not matched by kind; that is left to the parser.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<Json> AssetLoader::parse_json(std::string_view text, std::string* error) {
  if (const auto at = too_deep(text, kMaxJsonDepth)) {
    // The scan's index counts from 0; one is added because the parser's own byte positions count
    // from 1.
    if (error != nullptr)
      *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " at byte " + std::to_string(*at + 1);
    return std::nullopt;
  }
  // parse_error derives from Json::exception, so its handler has to come first. Both handlers fall
  // through to the empty return at the end.
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    if (error != nullptr) *error = "malformed JSON at byte " + std::to_string(e.byte) + ": " + without_tag(e.what());
  } catch (const Json::exception& e) {
    // Well-formed text the document cannot hold, such as a number past the range of a double.
    if (error != nullptr) *error = "unreadable JSON: " + without_tag(e.what());
  }
  return std::nullopt;
}

std::optional<std::string> AssetLoader::load_text(std::string_view resource_path, std::string_view ext,
                                                  std::size_t max_bytes) const {
  // resolve() makes the same check but gives no reason, so it is asked for here; once it passes,
  // dereferencing resolve()'s result below is valid.
  if (const char* why = refusal(resource_path)) {
    log_error("Asset '{}' refused: {}", resource_path, why);
    return std::nullopt;
  }
  const fs::path file = *resolve(resource_path, ext);
  std::string error;
  std::optional<std::string> text = read_file(file, &error, max_bytes);
  if (!text) log_error("Asset file {} {}", file.string(), error);
  return text;
}

std::optional<Json> AssetLoader::load_json(std::string_view resource_path, std::size_t max_bytes) const {
  std::optional<std::string> text = load_text(resource_path, ".json", max_bytes);
  // load_text() has already logged why, and a second entry here would break the rule of one error
  // per load.
  if (!text) return std::nullopt;
  std::string error;
  std::optional<Json> json = parse_json(*text, &error);
  if (!json) log_error("Asset file {}: {}", resolve(resource_path, ".json")->string(), error);
  return json;
}

void AssetLoader::report_field_error(std::string_view resource_path, std::string_view field,
                                     std::string_view problem) const {
  // The path may be one that resolve() refuses; the log then shows it as the caller gave it.
  auto file = resolve(resource_path, ".json");
  log_error("Asset file {}: field '{}': {}", file ? file->string() : std::string(resource_path),
            field, problem);
}

}  // namespace gt
