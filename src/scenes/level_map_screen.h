#pragma once
// The map of levels on the game screen: its button in the top bar and the scrolling panel of
// chapters, whose cells are made at its first opening.

namespace gt {

class GameControll;
class Node;
class Scene;

/// Builds the map's button onto the game screen's canvas (`canvas`, second row of the top bar)
/// and the panel onto the overlay's canvas `overlay_canvas`.
void add_level_map_screen(Scene& scene, Node& canvas, Node& overlay_canvas, GameControll& game);

}  // namespace gt
