#pragma once
// The aids on the game screen: the extra-tube and removal buttons above the banner, and their
// offer tables over the dark overlay.

namespace gt {

class GameControll;
class Node;
class Scene;

/// `canvas` is the game screen's canvas; the tables get a canvas of their own above the overlay.
void add_aids_screen(Scene& scene, Node& canvas, GameControll& game);

}  // namespace gt
