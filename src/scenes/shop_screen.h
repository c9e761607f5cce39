#pragma once
// The theme shop on the game screen: its button, the panel with the theme and gold pages, the
// roulette's frame and the video offers.

namespace gt {

class Node;
class Scene;
class Stylecontroller;

/// Builds the shop onto the game screen's canvas, after the shared overlay so it lies above it.
/// Its theme items redraw when `style` says the theme in use or the chosen one changed.
void add_shop_screen(Scene& scene, Node& canvas, Stylecontroller& style);

}  // namespace gt
