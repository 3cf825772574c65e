/*
 * Turns a scene argument into a load target by trying three readings in order: a build index, an
 * exact build-list name or path, then a file on disk. The first match is returned at once, and
 * failed places gather in tried, which notFoundMessage joins into one error text.
 */
#include "engine/tools/scene_argument.h"

#include "engine/core/scene_manager.h"

#include <fmt/format.h>

#include <charconv>

namespace engine {

std::string SceneArgument::notFoundMessage(const std::string& argument) const {
  std::string places;
  for (const std::string& t : tried) places += (places.empty() ? "" : "; ") + t;
  return fmt::format("Scene '{}' not found; tried: {}", argument, places);
}

SceneArgument SceneArgument::resolve(const std::string& argument, const SceneManager& scenes,
                                     const std::filesystem::path& assetsRoot,
                                     const std::filesystem::path& currentFolder) {
  SceneArgument out;
  const auto& list = scenes.buildList();
  int index = 0;
  auto [ptr, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
  // The number must use up the whole text: "12" is an index, while "12a" goes on as a name. A
  // whole number ends the search here even when out of range, so it is not tried as a file.
  if (!argument.empty() && ec == std::errc() && ptr == argument.data() + argument.size()) {
    if (index >= 0 && index < static_cast<int>(list.size())) {
      out.found = true;
      out.target = argument;
    } else {
      out.tried.push_back(fmt::format("build index {} (the build list has indices 0 to {})", index,
                                      static_cast<int>(list.size()) - 1));
    }
    return out;
  }
  std::string names;
  for (const BuildListEntry& e : list) {
    if (e.name == argument || e.path == argument) {
      out.found = true;
      out.target = argument;
      return out;
    }
    names += (names.empty() ? "" : ", ") + e.name;
  }
  out.tried.push_back(fmt::format("the names of the build list ({})", names.empty() ? "empty" : names));

  std::vector<std::filesystem::path> candidates = {currentFolder / argument, assetsRoot / argument};
  if (!std::filesystem::path(argument).has_extension())
    candidates.push_back(assetsRoot / "scenes" / (argument + ".json"));
  for (const auto& c : candidates) {
    std::error_code err;
    // The error-code overloads report trouble through err instead of throwing; if the path cannot
    // be resolved, the raw candidate is checked and listed.
    const auto file = std::filesystem::weakly_canonical(c, err);
    const auto& shown = err ? c : file;
    if (std::filesystem::is_regular_file(shown, err)) {
      out.found = true;
      out.target = shown.string();
      out.tried.clear();
      return out;
    }
    out.tried.push_back(shown.string());
  }
  return out;
}

}  // namespace engine
