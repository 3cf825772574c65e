// The build list: assets/build.json, the scenes of the game in build-index order
// ({"scenes": [{"name", "path"}, ...]}). SceneManager loads scenes by its index or name.
#pragma once

#include "engine/core/scene_manager.h"

#include <filesystem>
#include <vector>

namespace engine {

// Reads the list; an unreadable list logs an error and gives an empty list, a broken entry keeps
// its place (so later indices stay) under the name "(broken entry)".
std::vector<BuildListEntry> loadBuildList(const std::filesystem::path& file);

}  // namespace engine
