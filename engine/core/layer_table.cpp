/*
 * Looks up layer names and indices in a fixed table of 32 entries kept per engine context.
 */
#include "engine/core/layer_table.h"

#include "engine/core/engine_context.h"

namespace engine {

LayerTable::Names LayerTable::defaults() {
  Names n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

LayerTable& LayerTable::current() { return EngineContext::current().get<LayerTable>(); }

int LayerTable::indexOf(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first gap, slot 3
  // in the defaults.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (names_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerTable::nameOf(int layer) const {
  // Static, so the returned reference outlives the call.
  static const std::string kEmpty;
  if (layer < 0 || layer > 31) return kEmpty;
  return names_[static_cast<size_t>(layer)];
}

}  // namespace engine
