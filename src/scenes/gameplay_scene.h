#pragma once
// The GamePlay scene, authored in code.

#include "levels/level_asset.h"
#include "platform/render/bounds.h"

namespace gt {

class Column;
class Scene;
struct GameOptions;

inline constexpr const char* kGamePlayScene = "GamePlay";

/// Copies in the scene's tube and ball pools: the most any level can have (every tube a level
/// may hold and the extra tube; a full tube's balls on each level tube), so the pools need no
/// level file read before the first frame.
inline constexpr int kPooledTubes = kMaxLevelTubes + 1;
inline constexpr int kPooledBalls = kMaxLevelTubes * kTubeCapacity;

/// Builds the game scene: camera, board rows, pools, controllers and the game screen.
void build_gameplay_scene(Scene& scene, const GameOptions& options);

/// The world box of a tube of the game scene: its glass, and with `hover` also the place of a
/// ball lifted above it.
Bounds tube_bounds(const Column& tube, bool hover);
/// Pixels that the interface covers at the top (x) and the bottom (y) of a screen: the bar of
/// undo, level and restart, and the banner (and the level test tools when they are shown).
glm::vec2 interface_bars(glm::ivec2 screen, bool dev_tools);

}  // namespace gt
