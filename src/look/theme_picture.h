#pragma once
// The shop's picture of each theme: a small render of the theme's own balls in two of its
// tubes over its backdrop, painted at start-up with the other sprites, so the shop shows what
// a theme puts on the board.

#include <string>
#include <vector>

#include "look/theme.h"
#include "platform/ui/draw/sprite_atlas.h"

namespace gt {

/// Sprite id of a theme's picture, framed as chosen or as not chosen.
std::string theme_picture_id(std::string_view theme_id, bool chosen);

/// Paints `theme`'s picture into a square cell (straight alpha).
void paint_theme_picture(const Theme& theme, bool chosen, raster::Image& cell);

/// The shop roulette's frame: a glowing gold ring, clear inside.
inline constexpr const char* kRouletteFrameSprite = "roulette_frame";
void paint_roulette_frame(raster::Image& cell);

/// Both pictures of every theme and the roulette's frame, for the interface's atlas.
std::vector<SpritePainting> theme_pictures();

}  // namespace gt
