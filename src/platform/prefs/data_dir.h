#pragma once
// The per-user folder that holds the preference store and the analytics file.

#include <filesystem>

namespace gt {

/// The platform's per-user data folder for the game (SDL_GetPrefPath "GlassTubes"), created
/// when missing. Empty, with one error in the log, when the platform has none. Main thread.
std::filesystem::path default_data_dir();

}  // namespace gt
