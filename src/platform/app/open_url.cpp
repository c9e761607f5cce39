/*
 * Checks a link's scheme and characters, passes accepted ones to SDL while the browser flag is on,
 * and keeps them in one process-wide list that take_opened_urls() empties.
 */
#include "platform/app/open_url.h"

#include <SDL.h>

#include <utility>

#include "platform/log/log.h"

namespace gt {
namespace {
struct Links {
  bool browser = false;
  std::vector<std::string> opened;
};
Links& links() {
  static Links l;
  return l;
}
}  // namespace

bool is_openable_url(std::string_view url) {
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  std::size_t scheme = starts("https://") ? 8 : starts("http://") ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme) return false;
  // Without the cast, bytes above 0x7f would be negative where char is signed, and UTF-8 links
  // would be refused.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool open_url(std::string_view url) {
  if (!is_openable_url(url)) {
    log_warning("open_url: refused \"{}\": only http and https links open", url);
    return false;
  }
  std::string text(url);
  if (links().browser && SDL_OpenURL(text.c_str()) != 0) {
    log_warning("open_url: cannot open {}: {}", text, SDL_GetError());
    return false;
  }
  links().opened.push_back(std::move(text));
  return true;
}

void set_browser_links(bool on) { links().browser = on; }

std::vector<std::string> take_opened_urls() { return std::exchange(links().opened, {}); }

}  // namespace gt
