#include "platform/assets/asset_loader.h"

#include <fstream>
#include <system_error>

#include "platform/log/log.h"

namespace gt {
namespace fs = std::filesystem;

AssetLoader::AssetLoader(fs::path root) : root_(std::move(root)) {}

AssetLoader& AssetLoader::main() {
  static AssetLoader loader;
  return loader;
}

const char* AssetLoader::refusal(std::string_view resource_path) {
  if (resource_path.empty()) return "empty path";
  if (resource_path.front() == '/') return "absolute path";
  for (char c : resource_path) {
    if (c == '\\') return "backslash in path";
    if (c == '\0') return "NUL in path";
    if (c == ':') return "colon in path";
  }
  std::size_t start = 0;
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
  name += ext;
  return root_ / fs::path(name);
}

std::optional<std::string> AssetLoader::load_text(std::string_view resource_path,
                                                  std::string_view ext) const {
  if (const char* why = refusal(resource_path)) {
    log_error("Asset '{}' refused: {}", resource_path, why);
    return std::nullopt;
  }
  const fs::path file = *resolve(resource_path, ext);
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (!fs::exists(status)) {
    log_error("Asset file {} not found", file.string());
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    log_error("Asset file {} is not a regular file", file.string());
    return std::nullopt;
  }
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    log_error("Asset file {} {}", file.string(),
              ec ? "cannot be sized: " + ec.message() : "is larger than any asset of the game");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
    log_error("Asset file {} cannot be read", file.string());
    return std::nullopt;
  }
  return text;
}

std::optional<Json> AssetLoader::load_json(std::string_view resource_path) const {
  std::optional<std::string> text = load_text(resource_path, ".json");
  if (!text) return std::nullopt;
  try {
    return Json::parse(*text);
  } catch (const Json::parse_error& e) {
    // Drop nlohmann's "[json.exception.parse_error.101] " tag; the rest names line and column.
    std::string_view message = e.what();
    if (auto close = message.find("] "); close != std::string_view::npos)
      message.remove_prefix(close + 2);
    log_error("Asset file {}: malformed JSON at byte {}: {}", resolve(resource_path, ".json")->string(),
              e.byte, message);
    return std::nullopt;
  }
}

void AssetLoader::report_field_error(std::string_view resource_path, std::string_view field,
                                     std::string_view problem) const {
  auto file = resolve(resource_path, ".json");
  log_error("Asset file {}: field '{}': {}", file ? file->string() : std::string(resource_path),
            field, problem);
}

}  // namespace gt
