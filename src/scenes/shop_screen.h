#pragma once
// The theme shop on the game screen: its button, the panel with the theme and gold pages, the
// roulette's frame and the video offers.

namespace gt {

class Node;
class Scene;

/// Builds the shop onto the game screen's canvas, after the shared overlay so it lies above it.
void add_shop_screen(Scene& scene, Node& canvas);

}  // namespace gt
