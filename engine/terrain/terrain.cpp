/*
 * Turns designer textures into terrain data, and that data into a collider, a mesh and a material
 * on the same object. awake() runs the whole path once; applyData() can be called again to repeat
 * only the second half after code has edited the data. Separately, enabling and disabling keep a
 * per-engine list of terrains, whose newest living entry activeTerrain() returns.
 */
#include "engine/terrain/terrain.h"

#include "engine/core/engine.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/terrain/terrain_bake.h"
#include "engine/terrain/terrain_mesh.h"

#include <algorithm>

namespace engine {

namespace {

// Enabled terrains of the current run, oldest first; the last one that still lives is the
// active terrain.
struct EnabledTerrains {
  std::vector<Ref<Terrain>> list;
};
std::vector<Ref<Terrain>>& enabledTerrains() { return EngineContext::current().get<EnabledTerrains>().list; }

// Reusing a component already there lets applyData() run repeatedly without stacking colliders or
// renderers.
template <class T>
T* getOrAdd(GameObject& go) {
  if (T* c = go.getComponent<T>()) return c;
  return go.addComponent<T>();
}

}  // namespace

void TerrainLayer::describe(StructBuilder<TerrainLayer>& b) {
  b.field("name", &TerrainLayer::name)
      .field("texture", &TerrainLayer::texture)
      .field("tileSize", &TerrainLayer::tileSize);
}

// Only dead entries at the end are dropped here, since just the last one matters. Dead entries
// further in go at the next enable or disable.
Terrain* Terrain::activeTerrain() {
  auto& list = enabledTerrains();
  while (!list.empty() && !list.back()) list.pop_back();
  return list.empty() ? nullptr : list.back().get();
}

Vector3 Terrain::getPosition() const { return transform().position(); }

// With the corner at x = 10 and a size of 64, world x = 42 gives u = 0.5. A zero size gives 0
// instead of a division by zero, and points outside are clamped by interpolatedHeight().
float Terrain::sampleHeight(const Vector3& worldPosition) const {
  const Vector3 corner = getPosition();
  const float u = data_.size.x > 0.0f ? (worldPosition.x - corner.x) / data_.size.x : 0.0f;
  const float v = data_.size.z > 0.0f ? (worldPosition.z - corner.z) / data_.size.z : 0.0f;
  return corner.y + data_.interpolatedHeight(u, v);
}

void Terrain::readTextures() {
  data_.size = size;
  if (heightmap && heightmap->width() >= 2 && heightmap->height() >= 2) {
    const int w = heightmap->width(), h = heightmap->height();
    std::vector<float> heights(static_cast<size_t>(w) * h);
    const auto& px = heightmap->pixels();
    // Pixels are four bytes each with red first, so only every fourth byte is read: 255 becomes
    // 1.0 and 51 becomes 0.2.
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>(px[i * 4]) / 255.0f;
    data_.setHeights(w, h, std::move(heights));
  } else {
    if (heightmap)
      Log::warning("Terrain '{}': the heightmap needs at least 2x2 pixels; the ground stays flat", name());
    data_.setHeights(2, 2, std::vector<float>(4, 0.0f));
  }

  // An empty layer list still counts as one layer, so the weight map has a layer 0 to fall back
  // on.
  const int layerCount = std::clamp(static_cast<int>(layers.size()), 1, 4);
  if (layers.size() > 4)
    Log::warning(
        "Terrain '{}': the alphamap holds four layers (one per channel); layers after the fourth are "
        "never used",
        name());
  if (alphamap && alphamap->width() >= 1 && alphamap->height() >= 1) {
    const int w = alphamap->width(), h = alphamap->height();
    std::vector<float> weights(static_cast<size_t>(w) * h * layerCount);
    const auto& px = alphamap->pixels();
    for (size_t cell = 0; cell < static_cast<size_t>(w) * h; ++cell) {
      float total = 0.0f;
      for (int l = 0; l < layerCount; ++l) total += static_cast<float>(px[cell * 4 + l]);
      // Dividing by the sum of the channels in use makes each cell add up to 1: bytes 100 and 50
      // become 0.667 and 0.333. A cell whose used channels are all zero goes wholly to layer 0.
      for (int l = 0; l < layerCount; ++l)
        weights[cell * layerCount + l] =
            total > 0.0f ? static_cast<float>(px[cell * 4 + l]) / total : (l == 0 ? 1.0f : 0.0f);
    }
    data_.setAlphamaps(w, h, layerCount, std::move(weights));
  } else {
    // One cell is enough to give layer 0 full weight over the whole terrain.
    std::vector<float> weights(static_cast<size_t>(layerCount), 0.0f);
    weights[0] = 1.0f;
    data_.setAlphamaps(1, 1, layerCount, std::move(weights));
  }
}

void Terrain::applyData() {
  // Code may have changed the size through terrainData(), so the public field follows the data
  // here.
  size = data_.size;
  const TerrainGrid grid = buildTerrainGrid(data_);
  GameObject& go = gameObject();
  getOrAdd<MeshCollider>(go)->setTriangles(grid.positions, grid.indices);
  auto* filter = getOrAdd<MeshFilter>(go);
  filter->setMesh(buildTerrainMesh(data_, grid));
  auto* renderer = getOrAdd<MeshRenderer>(go);

  // Stays null without a renderer; the material is then made with no texture.
  std::shared_ptr<Texture> look;
  // The bake is only for pictures; headless runs (tests, the bot) have no renderer to show it.
  if (Engine* engine = Engine::current(); engine && engine->system<RenderSystem>()) {
    std::vector<TerrainBakeLayer> bake;
    for (const TerrainLayer& l : layers) bake.push_back({l.texture, l.tileSize});
    look = bakeTerrainTexture(data_, bake, bakeResolution);
  }
  auto material = Material::makeLit(Color::white(), look);
  material->smoothness = smoothness;
  renderer->material = material;
}

// readTextures() runs only here, so a later applyData() keeps the heights and weights that code
// has written.
void Terrain::awake() {
  readTextures();
  applyData();
}

void Terrain::onEnable() {
  auto& list = enabledTerrains();
  // Removing its own entry first keeps each terrain in the list once and moves a re-enabled one to
  // the end, which makes it the active terrain.
  std::erase_if(list, [this](const Ref<Terrain>& t) { return !t || t.get() == this; });
  list.emplace_back(this);
}

void Terrain::onDisable() {
  std::erase_if(enabledTerrains(), [this](const Ref<Terrain>& t) { return !t || t.get() == this; });
}

// Harmless after an earlier onDisable(): the erase then finds no entry for this terrain.
void Terrain::onDestroy() { onDisable(); }

void Terrain::reflect(TypeBuilder<Terrain>& t) {
  t.field("size", &Terrain::size);
  t.field("heightmap", &Terrain::heightmap);
  t.field("alphamap", &Terrain::alphamap);
  t.field("layers", &Terrain::layers);
  t.field("bakeResolution", &Terrain::bakeResolution);
  t.field("smoothness", &Terrain::smoothness);
}

}  // namespace engine
