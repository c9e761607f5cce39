#pragma once
// The JSON document type of asset files. Game code reads JSON through this header only.

#include <nlohmann/json.hpp>

namespace gt {
using Json = nlohmann::json;
}  // namespace gt
