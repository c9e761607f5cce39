#pragma once
// Maps resource paths such as "Level/Level7" to files under the asset folder and loads them.
// A refused path, a missing file or a malformed file yields nothing and one error in the log.
// Main thread.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/json.h"

namespace gt {

class AssetLoader {
 public:
  /// Files past this size are refused as not ours (a stray or damaged file).
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  /// Arrays and objects nested deeper than this are refused before parsing: each level of a
  /// document of nothing but `[` costs the parser memory, and no asset of ours nests past 8.
  static constexpr int kMaxJsonDepth = 64;

  explicit AssetLoader(std::filesystem::path root = "assets");

  /// The app's loader; the app points it at its asset folder at start-up.
  static AssetLoader& main();

  const std::filesystem::path& root() const { return root_; }
  void set_root(std::filesystem::path root) { root_ = std::move(root); }

  /// Why a resource path is refused (absolute, "..", ".", empty parts, backslashes, NUL or
  /// colons), or null when it is acceptable.
  static const char* refusal(std::string_view resource_path);
  /// The file of `resource_path` with `ext` (for example ".json") appended, or nothing when the
  /// path is refused. Does not touch the disk and does not log.
  std::optional<std::filesystem::path> resolve(std::string_view resource_path,
                                               std::string_view ext) const;

  /// The whole of `file` when it is a regular file of at most `max_bytes`, else nothing and,
  /// if `error` is given, what was wrong ("not found", "is not a regular file", ...). Does not
  /// log. Any thread.
  static std::optional<std::string> read_file(const std::filesystem::path& file, std::string* error,
                                              std::size_t max_bytes = kMaxFileBytes);
  /// The document of `text`, or nothing and, if `error` is given, why (malformed at a byte,
  /// nested past kMaxJsonDepth, or a value the document cannot hold such as 1e400). Never
  /// throws; does not log. Any thread.
  static std::optional<Json> parse_json(std::string_view text, std::string* error);

  /// The whole file as bytes, or nothing (one error logged).
  std::optional<std::string> load_text(std::string_view resource_path, std::string_view ext,
                                       std::size_t max_bytes = kMaxFileBytes) const;
  /// The parsed document of `resource_path` + ".json", or nothing (one error logged that names
  /// the file and, for malformed JSON, the byte position and the parser's message).
  std::optional<Json> load_json(std::string_view resource_path,
                                std::size_t max_bytes = kMaxFileBytes) const;

  /// Logs one error for a field of a JSON asset that the caller's parser rejects, naming the
  /// file, the field (for example "Columns[2].Balls") and the problem.
  void report_field_error(std::string_view resource_path, std::string_view field,
                          std::string_view problem) const;

 private:
  std::filesystem::path root_;
};

}  // namespace gt
