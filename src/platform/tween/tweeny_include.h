#pragma once
// The one way into tweeny: its headers use uint16_t without including <cstdint>.

#include <cstdint>

#include <tweeny/easing.h>
