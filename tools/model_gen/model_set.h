// The model catalogue and its writer: every recipe, built at each level of detail, cleaned,
// given box-projected texture coordinates, baked (occlusion; skin weights for characters) and
// written under an assets folder:
//     models/<name>.gltf + .bin            the whole model at full detail (nodes, points, skin)
//     models/<name>_lod1.gltf, _lod2.gltf  the lighter versions
//     models/<name>/<Part>.glb             each part on its own, for a MeshFilter
//     prefabs/characters/<name>.json       characters: the humanoid bones with their parts
// Models build on their own threads with no shared state, so the bytes never depend on timing.
#pragma once

#include "tools/model_gen/model.h"

#include <filesystem>
#include <string>
#include <vector>

namespace model_gen {

struct CatalogueEntry {
  const char* name;
  ModelRecipe recipe;
};
const std::vector<CatalogueEntry>& catalogue();

// Builds and bakes one model at one level of detail.
Model buildModel(const CatalogueEntry& entry, int lod);

// Every model at every level: result[model][lod].
std::vector<std::vector<Model>> buildAll();

// Writes every file listed above; returns the number written, or -1 after logging a failure.
int writeModelSet(const std::vector<std::vector<Model>>& models, const std::filesystem::path& assetsRoot);

// The character prefab JSON for one model (bones from the humanoid rig, a child object per part).
std::string characterPrefabJson(const Model& model);

}  // namespace model_gen
