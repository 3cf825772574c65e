/*
 * Runs the catalogue's recipes and saves the results as asset files. buildAll gives each model and
 * level its own thread, which calls buildModel to clean, project and bake the recipe's output.
 * writeModelSet then takes that nested result and writes the whole model for each level, but
 * separate parts and character prefabs from level 0 only.
 */
#include "tools/model_gen/model_set.h"

#include "tools/model_gen/arm_models.h"
#include "tools/model_gen/bake.h"
#include "tools/model_gen/character_models.h"
#include "tools/model_gen/gltf_writer.h"
#include "tools/model_gen/gun_models.h"
#include "tools/model_gen/humanoid_skeleton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace model_gen {

// The order here is also the order of buildAll's outer vector. The list is built on the first call
// and lives until the program ends, so references to it stay valid.
const std::vector<CatalogueEntry>& catalogue() {
  static const std::vector<CatalogueEntry> entries = {
      {"pistol", &buildPistol},
      {"rifle", &buildRifle},
      {"sniper", &buildSniper},
      {"grenade", &buildGrenade},
      {"spray_can", &buildSprayCan},
      {"fp_arms_pistol", &buildPistolArms},
      {"fp_arms_rifle", &buildRifleArms},
      {"fp_arms_sniper", &buildSniperArms},
      {"skeleton", &buildSkeleton},
      {"soldier", &buildSoldier},
      {"hostage_purple", &buildHostagePurple},
      {"hostage_red", &buildHostageRed},
  };
  return entries;
}

Model buildModel(const CatalogueEntry& entry, int lod) {
  Model m = entry.recipe(lod);
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (auto& part : m.parts) {
    // Welding comes before projection so that the coordinates are computed for the merged vertices
    // and their final normals.
    part.mesh.weld();
    // Texture coordinates in metres; the materials' tiling sets the texel density.
    part.mesh.boxProjectUvs(m.kind == ModelKind::Character ? 1.0f : 4.0f);
    lo = glm::min(lo, part.mesh.boundsMin());
    hi = glm::max(hi, part.mesh.boundsMax());
  }
  float extent = std::max(hi.x - lo.x, std::max(hi.y - lo.y, hi.z - lo.z));
  // The distance follows the model's largest dimension within limits: 1 m gives 0.12, 0.2 m gives
  // 0.024 raised to 0.03, and 2 m gives 0.24 cut to 0.2.
  bakeAmbientOcclusion(m, std::clamp(0.12f * extent, 0.03f, 0.2f));
  if (m.kind == ModelKind::Character) bakeSkinWeights(m);
  return m;
}

std::vector<std::vector<Model>> buildAll() {
  const auto& cat = catalogue();
  // Every slot exists before a thread starts, so each worker assigns its own element and no vector
  // is resized meanwhile.
  std::vector<std::vector<Model>> out(cat.size(), std::vector<Model>(kLodCount));
  std::vector<std::thread> workers;
  for (size_t i = 0; i < cat.size(); ++i)
    for (int lod = 0; lod < kLodCount; ++lod)
      workers.emplace_back([&out, &cat, i, lod] { out[i][lod] = buildModel(cat[i], lod); });
  // The workers hold references to `out`, so all of them must finish before it is returned.
  for (auto& w : workers) w.join();
  return out;
}

std::string characterPrefabJson(const Model& model) {
  using Json = nlohmann::ordered_json;
  const auto& bones = humanoidBones();
  // Keeps four decimals: 0.123456 becomes 0.1235.
  auto round = [](float v) { return std::round(v * 1e4f) / 1e4f; };
  std::vector<Json> nodes(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    nodes[i] = {{"name", bones[i].name},
                {"transform",
                 {{"position", {round(bones[i].local.x), round(bones[i].local.y), round(bones[i].local.z)}}}},
                {"children", Json::array()}};
    for (const auto& part : model.parts) {
      // A part whose bone is -1 matches no bone and is left out of the prefab.
      if (part.bone != static_cast<int>(i)) continue;
      nodes[i]["children"].push_back(
          {{"name", part.name + "Mesh"},
           {"components", Json::array({{{"type", "MeshFilter"},
                                        {"mesh", "models/" + model.name + "/" + part.name + ".glb"}},
                                       {{"type", "MeshRenderer"}, {"material", part.material}}})}});
    }
  }
  // Walking backwards relies on parents having lower indices than their children. Inserting at the
  // front restores ascending order: if bones 1 and 4 share a parent, 4 goes in first and 1 then
  // lands before it. The decrement inside the condition lets the unsigned index stop after 0.
  for (size_t i = bones.size(); i-- > 0;)
    if (bones[i].parent >= 0)
      nodes[bones[i].parent]["children"].insert(nodes[bones[i].parent]["children"].begin(), nodes[i]);
  // Deepest bones first, so each bone is complete when it is copied into its parent; each
  // parent lists its child bones (in rig order) before its part meshes.
  std::string controller = model.name == "skeleton"  ? "anim/melee_enemy.controller.json"
                           : model.name == "soldier" ? "anim/soldier.controller.json"
                                                     : "anim/hostage.controller.json";
  // Only bone 0 is attached, since by now it contains the other bones as nested copies; it must
  // therefore be the root of the rig.
  Json root = {{"id", model.name},
               {"name", model.name},
               {"components", Json::array({{{"type", "Animator"}, {"controller", controller}}})},
               {"children", Json::array({nodes[0]})}};
  return root.dump(1) + "\n";
}

// Stops at the first failed write, and files already written stay on disk.
int writeModelSet(const std::vector<std::vector<Model>>& models, const std::filesystem::path& root) {
  int written = 0;
  auto put = [&](const std::filesystem::path& file, const void* data, size_t size) {
    if (!writeBytes(file, data, size)) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return false;
    }
    ++written;
    return true;
  };
  for (const auto& lods : models) {
    for (int lod = 0; lod < static_cast<int>(lods.size()); ++lod) {
      const Model& m = lods[lod];
      // Level 0 of "pistol" uses the stem "pistol", level 1 "pistol_lod1". The same stem names the
      // buffer passed to the glTF builder and the .bin saved beside it.
      std::string stem = lod == 0 ? m.name : m.name + "_lod" + std::to_string(lod);
      GltfFile f = buildModelGltf(m, stem + ".bin");
      if (!put(root / "models" / (stem + ".gltf"), f.json.data(), f.json.size())) return -1;
      if (!put(root / "models" / (stem + ".bin"), f.bin.data(), f.bin.size())) return -1;
    }
    // Needs at least one level in each model's list.
    const Model& m = lods[0];
    for (const auto& part : m.parts) {
      std::vector<uint8_t> glb = buildPartGlb(part);
      if (!put(root / "models" / m.name / (part.name + ".glb"), glb.data(), glb.size())) return -1;
    }
    if (m.kind == ModelKind::Character) {
      std::string json = characterPrefabJson(m);
      if (!put(root / "prefabs" / "characters" / (m.name + ".json"), json.data(), json.size())) return -1;
    }
  }
  return written;
}

}  // namespace model_gen
