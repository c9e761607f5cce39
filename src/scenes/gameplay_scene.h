#pragma once
// The GamePlay scene, authored in code.

namespace gt {

class Scene;

inline constexpr const char* kGamePlayScene = "GamePlay";

/// Builds the game scene: camera, board rows, pools, controllers and the game screen.
void build_gameplay_scene(Scene& scene);

}  // namespace gt
