// LayerTable: the names of the 32 object layers of one engine, read from
// assets/config/layers.json when scene loading is installed. Scene files name layers
// ("layer": "Ignore Raycast") and LayerMask turns names into bits through the same table, so the
// two can never drift apart. Until a file is read the usual defaults stand (0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI").
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
 public:
  using Names = std::array<std::string, 32>;
  static Names defaults();

  // The table of the current engine (EngineContext::current()).
  static LayerTable& current();

  const Names& names() const { return names_; }
  void setNames(const Names& names) { names_ = names; }
  void reset() { names_ = defaults(); }
  // The layer with this name, or -1 (an empty name is never a layer).
  int indexOf(std::string_view name) const;
  // The name of layer 0..31 ("" for an unnamed or out-of-range layer).
  const std::string& nameOf(int layer) const;

 private:
  Names names_ = defaults();
};

}  // namespace engine
