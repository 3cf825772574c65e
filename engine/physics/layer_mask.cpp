#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"

namespace engine {
namespace {

std::array<std::string, 32> defaultNames() {
  std::array<std::string, 32> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

std::array<std::string, 32>& names() {
  static std::array<std::string, 32> table = defaultNames();
  return table;
}

}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& table = names();
  for (int i = 0; i < 32; ++i)
    if (table[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerMask::layerToName(int layer) {
  static const std::string kEmpty;
  if (layer < 0 || layer > 31) return kEmpty;
  return names()[static_cast<size_t>(layer)];
}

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

void LayerMask::setNames(const std::array<std::string, 32>& table) { names() = table; }

void LayerMask::resetNames() { names() = defaultNames(); }

}  // namespace engine
