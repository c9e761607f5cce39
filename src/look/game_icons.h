#pragma once
// The game's icons and interface shapes, painted from shapes at start-up (there are no image
// files): panel and button shapes, and icons such as coin, star, lock, tick, undo arrow, video
// mark, gear, shop bag, hand, close cross and the app icon.

#include <string_view>
#include <vector>

#include "platform/ui/draw/sprite_atlas.h"

namespace gt {

/// Every icon, as paintings for the interface's atlas.
std::vector<SpritePainting> game_icons();
/// One icon painted alone into a square of `size` pixels (the app icon); an empty image for
/// an unknown id. Any thread.
raster::Image draw_icon(std::string_view id, int size);

}  // namespace gt
