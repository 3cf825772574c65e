// glTF 2.0 output: a whole model as .gltf + .bin (every part a named node with its material,
// the model's points as empty nodes — "Muzzle" — and for characters the humanoid joints, a skin
// and per-vertex joints/weights), and a single part as a self-contained .glb for the engine's
// MeshFilter, which merges a file's nodes into one mesh. Output is mirrored into glTF's
// right-handed frame and rewound counter-clockwise; the engine's importer undoes both.
// The bytes depend only on the meshes: fixed key order, no timestamps, no generator version.
#pragma once

#include "tools/model_gen/model.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace model_gen {

struct GltfFile {
  std::string json;
  std::vector<uint8_t> bin;
};

// `binName` is the .bin file the JSON refers to.
GltfFile buildModelGltf(const Model& model, const std::string& binName);
// One part, translated by -origin, as a binary glTF.
std::vector<uint8_t> buildPartGlb(const ModelPart& part);

bool writeBytes(const std::filesystem::path& file, const void* data, size_t size);

}  // namespace model_gen
