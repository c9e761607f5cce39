#pragma once
// The level test tools: a strip on the game screen (check the level, skip to the next, type a
// level number) and the report panel. Built only with --dev, and always for the headless
// driver.

namespace gt {

class GameControll;
class Node;
class Scene;
struct GameOptions;

/// `canvas` is the game screen's canvas; nothing is added where `options` want no tools.
void add_dev_tools_screen(Scene& scene, Node& canvas, GameControll& game, const GameOptions& options);

}  // namespace gt
