#pragma once
// The outside addresses the game opens: its own store page (the settings panel's home link and
// the rating prompt share it) and the studio's two social pages.

namespace gt::links {

#if defined(__APPLE__)
inline constexpr const char* kStorePage = "https://apps.apple.com/app/glass-tubes/id6475012345";
#else
inline constexpr const char* kStorePage =
    "https://play.google.com/store/apps/details?id=com.glasstubes.sortpuzzle";
#endif
inline constexpr const char* kFacebookPage = "https://www.facebook.com/glasstubesgame";
inline constexpr const char* kInstagramPage = "https://www.instagram.com/glasstubesgame/";

}  // namespace gt::links
