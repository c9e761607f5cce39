#include "platform/tween/rich_text.h"

#include <cstddef>

namespace gt {
namespace {

// Length of the tag starting at `at`, or 0 when the '<' there opens no complete tag.
std::size_t tag_length(std::string_view text, std::size_t at) {
  if (text[at] != '<') return 0;
  std::size_t close = text.find('>', at + 1);
  return close == std::string_view::npos ? 0 : close - at + 1;
}

// Bytes of the UTF-8 code point starting at `at` (continuation bytes ride along).
std::size_t char_length(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

}  // namespace

int visible_length(std::string_view text, bool rich_text) {
  int count = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (std::size_t tag = rich_text ? tag_length(text, at) : 0) {
      at += tag;
      continue;
    }
    at += char_length(text, at);
    ++count;
  }
  return count;
}

std::string_view visible_prefix(std::string_view text, int visible, bool rich_text) {
  int shown = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (std::size_t tag = rich_text ? tag_length(text, at) : 0) {
      at += tag;
      continue;
    }
    if (shown == visible) break;
    at += char_length(text, at);
    ++shown;
  }
  return text.substr(0, at);
}

}  // namespace gt
