/*
 * Turns the build list file into entries whose position in the vector is their position in the
 * JSON array. The document is read and its outer shape checked first, then each entry is checked
 * by itself, so one bad entry does not cost the others.
 */
#include "engine/io/build_list.h"

#include "engine/core/log.h"
#include "engine/io/json_file.h"
#include "engine/io/load_report.h"

namespace engine {

using json = nlohmann::json;
using io_detail::readJsonFile;

std::vector<BuildListEntry> loadBuildList(const std::filesystem::path& file) {
  std::vector<BuildListEntry> out;
  auto doc = readJsonFile(file, file.string());
  if (!doc) return out;
  LoadReport report{file.string()};
  auto scenes = doc->find("scenes");
  if (scenes == doc->end() || !scenes->is_array()) {
    report.error("/scenes", "expected an array of {\"name\", \"path\"}");
    return out;
  }
  for (size_t i = 0; i < scenes->size(); ++i) {
    const json& e = (*scenes)[i];
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("path") ||
        !e["path"].is_string()) {
      report.error(fmt::format("/scenes/{}", i), "expected {\"name\": string, \"path\": string}");
      // The placeholder holds the index: with entry 1 of three broken, the third scene is still
      // found at index 2.
      out.push_back({"(broken entry)", ""});
      continue;
    }
    out.push_back({e["name"].get<std::string>(), e["path"].get<std::string>()});
  }
  return out;
}

}  // namespace engine
