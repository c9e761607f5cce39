#include "platform/app/open_url.h"

#include <SDL.h>

#include <string>

#include "platform/log/log.h"

namespace gt {

bool is_openable_url(std::string_view url) {
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  std::size_t scheme = starts("https://") ? 8 : starts("http://") ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool open_url(std::string_view url) {
  if (!is_openable_url(url)) {
    log_error("open_url: refused \"{}\": only http and https links open", url);
    return false;
  }
  std::string text(url);
  if (SDL_OpenURL(text.c_str()) != 0) {
    log_error("open_url: cannot open {}: {}", text, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace gt
