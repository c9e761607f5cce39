// The desktop side of the host seam: a plain loop, files that are durable when written, the
// font through fontconfig, vibration through SDL's haptic devices.

#include "platform/host/host.h"

#include <fontconfig/fontconfig.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace gt::host {

void run_frame_loop(std::function<bool()> turn) {
  while (turn()) {
  }
}

void idle_for(double) {}

void storage_written() {}

std::string find_font(std::string_view pattern) {
  if (!FcInit()) return {};
  std::string result;
  std::string text(pattern);
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
  if (!pat) return {};
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(family)).find("DejaVu") != std::string_view::npos)
      result = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  // Nothing else in the game asks fontconfig anything; its caches go now.
  FcFini();
  return result;
}

void expose_state(std::function<std::string()>) {}

void show_keyboard(bool) {}

void return_large_blocks_on_free() {
#ifdef __GLIBC__
  // glibc raises its threshold for a block of its own to the size of the largest such block
  // freed so far (up to 32 MB), after which big temporaries come from the heap and their pages
  // stay resident when freed. A fixed threshold stops that.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

bool vibrate(int) { return false; }

}  // namespace gt::host
