#pragma once
// Outside links (store page, social pages) in the system browser.

#include <string_view>

namespace gt {

/// Opens `url` in the system browser through SDL_OpenURL, never through a shell. Only
/// http and https links are opened; anything else, or a failure of the platform, gives one
/// error line in the log and false. Main thread.
bool open_url(std::string_view url);

/// Whether `url` is an http(s) link without spaces or control characters.
bool is_openable_url(std::string_view url);

}  // namespace gt
