// Where the game's assets/ folder is. The game runs from three layouts: installed (the binary in
// <prefix>/bin, the assets in <prefix>/share/hollowrun/assets), from a checkout (assets/ under
// the working directory), and from a build tree anywhere (the source tree's assets, compiled in).
// `HOLLOWRUN_ASSETS` in the environment overrides all three, for packagers and tests.
//
// Called once by the asset database and the application's configuration reader at start-up.
#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// The candidates in the order they are tried; the first that is a folder wins.
std::vector<std::filesystem::path> assetRootCandidates();
// The first candidate that exists, else the source tree's (whose absence the loaders report).
std::filesystem::path findAssetRoot();

}  // namespace engine
