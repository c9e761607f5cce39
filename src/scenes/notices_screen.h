#pragma once
// What the game screen tells the player when something is wrong: why the board is empty
// (LevelFaultPanel) and that progress is not being saved (SaveNotice).

namespace gt {

class GameControll;
class Node;
class Scene;

/// Builds the card, hidden, on the game screen's `canvas` and hands it to `game`.
void add_level_fault_screen(Scene& scene, Node& canvas, GameControll& game);
/// Builds the save notice on the game screen's `canvas`, under the gold counter.
void add_save_notice(Scene& scene, Node& canvas);

}  // namespace gt
