#pragma once
// The card that tells the player why the board is empty (see LevelFaultPanel).

namespace gt {

class GameControll;
class Node;
class Scene;

/// Builds the card, hidden, on the game screen's `canvas` and hands it to `game`.
void add_level_fault_screen(Scene& scene, Node& canvas, GameControll& game);

}  // namespace gt
