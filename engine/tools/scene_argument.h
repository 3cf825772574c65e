// SceneArgument: what a scene given on the command line (`--scene`, `--check-level`) means —
// a build index, a name from the build list, or a scene file. A file is looked for relative to
// the current folder first (what a shell user types), then under the assets folder, then as
// assets/scenes/NAME.json for a bare name such as "sandbox". When nothing fits, `tried` lists
// every place that was looked at, for the error message. Called by the application before the
// first scene loads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class SceneManager;

struct SceneArgument {
  bool found = false;
  // What to hand to SceneManager::loadSceneNow: the index or name as given, or the file's
  // absolute path.
  std::string target;
  std::vector<std::string> tried;  // filled when nothing was found

  // "Scene 'x' not found; tried: ..." for the log.
  std::string notFoundMessage(const std::string& argument) const;

  static SceneArgument resolve(const std::string& argument, const SceneManager& scenes,
                               const std::filesystem::path& assetsRoot,
                               const std::filesystem::path& currentFolder = std::filesystem::current_path());
};

}  // namespace engine
