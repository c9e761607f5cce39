#pragma once
// The rate-the-game prompt of the game screen.

namespace gt {

class Node;
class Scene;

/// Builds `RatePanel` (hidden) with its card, the stars `Star1`..`Star5`, `LateBTN` and `Submit`.
void add_rate_screen(Scene& scene, Node& canvas);

}  // namespace gt
