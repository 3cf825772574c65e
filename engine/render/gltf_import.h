// glTF import: reads a .gltf or .glb file (tinygltf) into one Mesh — every triangle primitive of
// every node of the default scene, with node transforms baked in, positions, normals, first UV
// set and vertex colours. glTF is right-handed; X is mirrored into the engine's left-handed
// space (the picture stays the same) and the triangles are rewound to the engine's clockwise
// front faces. Called by the AssetDatabase's mesh loader.
#pragma once

#include "engine/render/mesh.h"

#include <filesystem>
#include <memory>

namespace engine {

// nullptr and an error naming the file when it cannot be read or holds no triangles.
std::shared_ptr<Mesh> importGltf(const std::filesystem::path& file);

}  // namespace engine
