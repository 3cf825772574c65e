// Terrain: an outdoor ground made from a height map, with texture layers (grass, gravel...)
// mixed by a weight map. On creation it reads its designer textures into TerrainData, builds a
// mesh and a static MeshCollider on its own object (through the physics module's public
// colliders, so queries, the character capsule and bullets all meet it), and, when a window is
// open, bakes the blended layers into the mesh's texture.
//
// The object's position is the terrain's -x/-z corner; the terrain spans `size` from there.
// The heightmap's red channel is the height (0..1 of size.y) and its bottom row the -z edge;
// the alphamap holds one layer's weight per channel (red layer 0 .. alpha layer 3), normalised
// per cell. The newest enabled terrain is the active one (activeTerrain()), which game code
// asks for the layer under a position. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/render/texture.h"
#include "engine/terrain/terrain_data.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TerrainLayer {
  std::string name;                  // for people: "grass", "stone"
  std::shared_ptr<Texture> texture;  // the layer's colour
  float tileSize = 4.0f;             // metres one repeat of the texture covers

  static void describe(StructBuilder<TerrainLayer>& b);
};

class Terrain : public Component {
 public:
  Vector3 size{64.0f, 4.0f, 64.0f};
  std::shared_ptr<Texture> heightmap;  // empty: flat
  std::shared_ptr<Texture> alphamap;   // empty: layer 0 everywhere
  std::vector<TerrainLayer> layers;
  int bakeResolution = 2048;  // texels of the baked look across the terrain
  float smoothness = 0.08f;

  // The newest enabled terrain, or nullptr when none is.
  static Terrain* activeTerrain();

  TerrainData& terrainData() { return data_; }
  const TerrainData& terrainData() const { return data_; }
  // The -x/-z corner in the world.
  Vector3 getPosition() const;
  // Ground height in world metres below (or above) a world position; the edge height outside.
  float sampleHeight(const Vector3& worldPosition) const;

  // Rebuilds mesh, collider and look from terrainData() (after code has changed it).
  void applyData();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static constexpr const char* kTypeName = "Terrain";
  static void reflect(TypeBuilder<Terrain>& t);

 private:
  void readTextures();
  TerrainData data_;
};

}  // namespace engine
