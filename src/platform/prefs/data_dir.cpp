/*
 * Asks SDL for the per-user folder and returns it as a path.
 */
#include "platform/prefs/data_dir.h"

#include <SDL.h>

#include "platform/log/log.h"

namespace gt {

std::filesystem::path default_data_dir() {
  char* path = SDL_GetPrefPath("GlassTubes", "GlassTubes");
  if (path == nullptr) {
    log_error("No per-user data folder available ({})", SDL_GetError());
    return {};
  }
  std::filesystem::path out(path);
  // SDL allocated the string and the caller must free it; out already holds its own copy.
  SDL_free(path);
  return out;
}

}  // namespace gt
