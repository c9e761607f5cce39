#pragma once
// The settings panel of the game screen and the gear button that opens it.

namespace gt {

class Node;
class Scene;

/// Builds the gear button `OpenPause` and the panel `PausePanel` on the game canvas. The
/// restart button is the one the tutorial hides and shows through the panel.
void add_settings_screen(Scene& scene, Node& canvas, Node* reset_button);

}  // namespace gt
