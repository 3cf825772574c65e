// LayerMask: the names of the 32 object layers and the bit masks that physics queries filter
// with. Bit i of a mask stands for layer i. The names start as the usual defaults (0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"); installing scene loading reads
// assets/config/layers.json into them. The names are the current engine's LayerTable (one table
// per engine, shared with the scene loader). Main thread only.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;

  // The layer with that name, or -1 when no layer is called so.
  static int nameToLayer(std::string_view name);
  // The name of layer 0..31; empty for an unnamed or out-of-range layer.
  static const std::string& layerToName(int layer);
  // The mask of the named layers; an unknown name logs a warning and adds nothing.
  static int getMask(std::initializer_list<std::string_view> names);
  // Replaces the whole table (empty entries are unnamed layers).
  static void setNames(const std::array<std::string, 32>& names);
  // Back to the default names.
  static void resetNames();
};

}  // namespace engine
