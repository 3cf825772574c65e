/*
 * Fills the 32 layer names from a config file and puts such a set into the current layer table.
 * Reading starts from the default names and overwrites single slots, so an unreadable file or a
 * slot the file leaves out keeps its default.
 */
#include "engine/io/layer_names.h"

#include "engine/core/layer_table.h"
#include "engine/io/json_file.h"
#include "engine/io/load_report.h"

namespace engine {

using json = nlohmann::json;
using io_detail::readJsonFile;

std::array<std::string, 32> loadLayerNames(const std::filesystem::path& file) {
  std::array<std::string, 32> names = LayerTable::defaults();
  auto doc = readJsonFile(file, file.string());
  if (!doc) return names;
  LoadReport report{file.string()};
  // Without a "layers" key the whole document is taken as the list, so a bare top-level array
  // works too.
  const json& layers = doc->contains("layers") ? (*doc)["layers"] : *doc;
  if (layers.is_array()) {
    for (size_t i = 0; i < layers.size() && i < 32; ++i)
      if (layers[i].is_string()) names[i] = layers[i].get<std::string>();
  } else if (layers.is_object()) {
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      // Stays -1 when the key is no number or too big for an int, so the range check below reports
      // those as well.
      int index = -1;
      try {
        index = std::stoi(it.key());
      } catch (...) {
      }
      if (index < 0 || index > 31 || !it->is_string()) {
        report.error("/layers/" + it.key(), "expected \"0\"..\"31\" mapped to a layer name");
        continue;
      }
      names[static_cast<size_t>(index)] = it->get<std::string>();
    }
  } else {
    report.error("/layers", "expected an array or an object of layer names");
  }
  return names;
}

void setLoaderLayerNames(const std::array<std::string, 32>& names) { LayerTable::current().setNames(names); }

}  // namespace engine
