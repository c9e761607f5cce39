#pragma once
// The intro scene, at build position 1: the mother and her kid, her wave and her question,
// before the game scene opens.

namespace gt {

class Scene;

inline constexpr const char* kIntroScene = "Intro";

void build_intro_scene(Scene& scene);

}  // namespace gt
