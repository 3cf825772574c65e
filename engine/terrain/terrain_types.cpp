/*
 * Makes the terrain types known to the type registry: TerrainLayer as a plain structure, Terrain
 * as a Component.
 */
#include "engine/terrain/terrain_types.h"

#include "engine/core/reflection.h"
#include "engine/render/render_system.h"
#include "engine/terrain/terrain.h"

namespace engine {

void registerTerrainTypes() {
  auto& r = TypeRegistry::instance();
  r.structure<TerrainLayer>("TerrainLayer", &TerrainLayer::describe);
  r.add<Terrain, Component>();
}

}  // namespace engine
