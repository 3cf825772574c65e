#include "engine/physics/layer_mask.h"

#include "engine/core/layer_table.h"
#include "engine/core/log.h"

namespace engine {

// The names are the current engine's one layer table, the same the scene loader reads.
int LayerMask::nameToLayer(std::string_view name) { return LayerTable::current().indexOf(name); }

const std::string& LayerMask::layerToName(int layer) { return LayerTable::current().nameOf(layer); }

int LayerMask::getMask(std::initializer_list<std::string_view> layerNames) {
  unsigned mask = 0;
  for (std::string_view n : layerNames) {
    int layer = nameToLayer(n);
    if (layer < 0) {
      Log::warning("LayerMask: no layer is named '{}'", n);
      continue;
    }
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::setNames(const std::array<std::string, 32>& table) { LayerTable::current().setNames(table); }

void LayerMask::resetNames() { LayerTable::current().reset(); }

}  // namespace engine
