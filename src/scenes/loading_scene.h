#pragma once
// The loading scene, first in the build list: the title and the bar over the background load
// of the intro.

namespace gt {

class Scene;

inline constexpr const char* kLoadingScene = "Loading";

void build_loading_scene(Scene& scene);

}  // namespace gt
