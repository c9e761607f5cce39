#pragma once
// The economy's part of the game screen: the dark overlay shared by every panel, the gold
// counter, the victory panel, the reward popup and the coin fly.

namespace gt {

class GameControll;
class Scene;

/// The overlay and the victory panel sit on a canvas of this order, above the game screen's
/// "Canvas" (order 0). A panel that shows the overlay under itself goes on a canvas above it.
inline constexpr int kOverlayCanvasOrder = 20;

/// Builds the overlay and the victory panel on their canvas, and the counter, popup and coins
/// on one above (order 30).
void add_victory_screen(Scene& scene, GameControll& game);

}  // namespace gt
