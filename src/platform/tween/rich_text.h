#pragma once
// Counting and cutting text by its visible characters, for text reveals. A visible character
// is one UTF-8 code point; with rich text, a tag "<...>" is markup of zero width.

#include <string_view>

namespace gt {

/// Number of visible characters of `text`.
int visible_length(std::string_view text, bool rich_text);

/// The longest prefix of `text` that shows at most `visible` characters: tags that follow the
/// last shown character are included, so a finished word also closes its markup. Never cuts a
/// character or a tag in two. The view points into `text`.
std::string_view visible_prefix(std::string_view text, int visible, bool rich_text);

}  // namespace gt
