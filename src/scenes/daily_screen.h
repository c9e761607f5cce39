#pragma once
// The daily puzzle on the game screen: the top bar's DailyBTN and the DailyPanel calendar.

namespace gt {

class GameControll;
class Node;
class Scene;

/// Builds the button and the panel (hidden) on the game screen's `canvas` and connects the
/// daily win of `game` to the panel.
void add_daily_screen(Scene& scene, Node& canvas, GameControll& game);

}  // namespace gt
