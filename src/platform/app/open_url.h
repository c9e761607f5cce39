#pragma once
// Outside links (store page, social pages) in the system browser.

#include <string>
#include <string_view>
#include <vector>

namespace gt {

/// Opens `url` in the system browser through SDL_OpenURL, never through a shell. Only
/// http and https links are opened; anything else, or a failure of the platform, gives one
/// warning in the log and false, and the game goes on. Without the browser (headless runs,
/// tests) an accepted link is only recorded. Main thread.
bool open_url(std::string_view url);

/// Whether `url` is an http(s) link without spaces or control characters.
bool is_openable_url(std::string_view url);

/// Whether accepted links go to the system browser (the window build) or are only recorded.
void set_browser_links(bool on);
/// The links accepted since the last call, oldest first (the driver's `links`).
std::vector<std::string> take_opened_urls();

}  // namespace gt
