// Layer names from assets/config/layers.json ({"layers": {"0": "Default", ...}} or a 32-entry
// array) into the engine's one LayerTable, which both the scene loader ("layer": "Name") and
// LayerMask read.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace engine {

// The defaults with the file's names on top; a broken entry is reported and skipped.
std::array<std::string, 32> loadLayerNames(const std::filesystem::path& file);
// Sets the current engine's layer names (the same table LayerMask reads).
void setLoaderLayerNames(const std::array<std::string, 32>& names);

}  // namespace engine
