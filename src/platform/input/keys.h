#pragma once
// Key codes and modifier bits of the frame's key presses. They are SDL's own values (checked
// where SDL's events arrive), so a key name from SDL maps straight to them.

#include <cstdint>

namespace gt::keys {

inline constexpr std::int32_t kBackspace = '\b';
inline constexpr std::int32_t kEscape = 27;
inline constexpr std::int32_t kF11 = (1 << 30) | 68;

inline constexpr std::uint16_t kShift = 0x0001 | 0x0002;
inline constexpr std::uint16_t kCtrl = 0x0040 | 0x0080;
inline constexpr std::uint16_t kAlt = 0x0100 | 0x0200;
inline constexpr std::uint16_t kGui = 0x0400 | 0x0800;

/// A printable key's code is its lower-case character.
constexpr std::int32_t of(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

}  // namespace gt::keys
