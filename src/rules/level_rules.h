#pragma once
// The content rules of a level: what the game relies on to build, draw and end a level. The
// game refuses a level that breaks them and `levels check` reports the same faults, so both
// judge a file alike.

#include <cstdint>
#include <string>
#include <vector>

#include "rules/level.h"

namespace gt {

/// Faults of one parsed level, each line starting with `name` (the file name): tube ids not
/// running 1..n or used twice, a tube over `capacity` balls, colour ids outside 1..the palette
/// or with gaps, a colour without `capacity` balls, a first tube that is empty or complete
/// (the level would count as won while it is built), a reward chance outside 0..100.
/// Empty when the level is sound. Pure; any thread.
std::vector<std::string> level_content_faults(const LevelAsset& level, const std::string& name,
                                              int32_t capacity = kTubeCapacity);

}  // namespace gt
