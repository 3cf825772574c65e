/*
 * Tests the generator from the bottom up: the mesher and shape builders on small shapes, the
 * checker on deliberately spoiled models, and the files in the assets folder against models built
 * afresh from the recipes. The asset tests read the glTF, rig and prefab files directly and import
 * the parts through the engine, so they fail when the recipes change and the files are not
 * generated again. Geometry is judged by winding, signed volume and edge pairing rather than by
 * stored expected meshes.
 */
#include "engine/render/gltf_import.h"
#include "tools/model_gen/humanoid_skeleton.h"
#include "tools/model_gen/model_check.h"
#include "tools/model_gen/model_set.h"
#include "tools/model_gen/sdf_mesher.h"
#include "tools/model_gen/shape_builders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <utility>

namespace model_gen {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(HOLLOWRUN_SOURCE_DIR) / "assets";

// With exceptions turned off, a missing or malformed file yields a discarded value instead of a
// throw. Callers therefore assert is_object() before reading any key.
nlohmann::json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Edges of a consistently wound surface are never used twice the same way; on a closed one
// each also has its reverse. Returns the edges without a reverse (the rims of any holes), or
// -1 when some edge runs the same way twice (neighbours wound against each other).
int openEdges(const ModelMesh& m) {
  // Edges are matched by vertex index, not position, so a mesh must share its vertices for
  // neighbours to pair up. A lone triangle returns 3; two triangles sharing one edge with matching
  // winding return 4.
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  for (size_t t = 0; t < m.triangleCount(); ++t)
    for (int k = 0; k < 3; ++k) ++directed[{m.indices[t * 3 + k], m.indices[t * 3 + (k + 1) % 3]}];
  int open = 0;
  for (const auto& [edge, count] : directed) {
    if (count != 1) return -1;
    if (!directed.count({edge.second, edge.first})) ++open;
  }
  return open;
}

TEST(HumanoidSkeleton, MatchesTheAnimationRigBoneForBone) {
  auto rig = readJson(kAssets / "anim/humanoid.rig.json");
  ASSERT_TRUE(rig.is_object());
  const auto& bones = humanoidBones();
  ASSERT_EQ(rig["bones"].size(), bones.size());
  // Bones are compared index by index, so the order must match as well as the contents. The rig
  // names its parent bones while humanoidBones() stores indices, with a negative one for a root
  // that the rig writes as null.
  for (size_t i = 0; i < bones.size(); ++i) {
    const auto& b = rig["bones"][i];
    EXPECT_EQ(b["name"], bones[i].name);
    EXPECT_EQ(b["path"], bones[i].path);
    EXPECT_EQ(b["parent"].is_null() ? std::string() : b["parent"].get<std::string>(),
              bones[i].parent < 0 ? std::string() : bones[bones[i].parent].name);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(b["position"][k].get<float>(), bones[i].local[k], 1e-6f) << bones[i].name;
  }
}

TEST(SdfMesher, MeshesASphereClosedOutwardAndOnItsSurface) {
  // The bounds leave 0.02 around the sphere, more than one 0.013 cell, so the surface closes
  // before the edge of the grid.
  const float r = 0.1f;
  ModelMesh m = meshSdf([r](const glm::vec3& p) { return sdSphere(p, glm::vec3(0), r); },
                        {glm::vec3(-0.12f), glm::vec3(0.12f), 0.013f});
  ASSERT_GT(m.triangleCount(), 200u);
  for (const auto& p : m.positions) EXPECT_NEAR(glm::length(p), r, 0.004f);
  for (size_t t = 0; t < m.triangleCount(); ++t) {
    // The sphere is centred on the origin, so a triangle's centroid doubles as its outward
    // direction.
    glm::vec3 c = (m.positions[m.indices[t * 3]] + m.positions[m.indices[t * 3 + 1]] +
                   m.positions[m.indices[t * 3 + 2]]) /
                  3.0f;
    EXPECT_GT(glm::dot(faceNormal(m, t), c), 0.0f) << "triangle " << t << " faces inwards";
  }
  // Only the rims of dropped zero-area slivers may stay open.
  int open = openEdges(m);
  // Catches the -1 that openEdges returns for clashing winding, which the upper limit alone would
  // let through.
  EXPECT_GE(open, 0);
  EXPECT_LE(open, static_cast<int>(m.triangleCount() / 100)) << open << " open edges";
}

TEST(ShapeBuilders, BevelBoxRevolveAndLoftAreClosedAndOutward) {
  // The cases take different paths through the builders: a profile closing on the axis without
  // caps, one with caps at both ends and a crease at point 1, and a loft that bends and swells in
  // the middle.
  struct Case {
    const char* name;
    ModelMesh mesh;
  } cases[] = {
      {"bevel box", bevelBox({0.3f, 0.2f, 0.1f}, 0.02f)},
      {"revolve to the axis", revolve({{0, 0}, {0.05f, 0.01f}, {0.04f, 0.1f}, {0, 0.12f}}, 12)},
      {"revolve with caps", revolve({{0.05f, 0}, {0.05f, 0.1f}, {0.03f, 0.12f}}, 10, {1})},
      {"loft", loft(roundedRect(0.02f, 0.03f, 0.01f, 2),
                    {{{0, 0, 0}}, {{0, 0.05f, 0.1f}, {1.2f, 1.2f}}, {{0, 0.05f, 0.2f}}})},
  };
  for (auto& c : cases) {
    // The builders give facets, seams and caps vertices of their own; welding joins them so that
    // the shape can be examined as one surface.
    c.mesh.weld();
    glm::vec3 centre = (c.mesh.boundsMin() + c.mesh.boundsMax()) * 0.5f;
    double volume = 0;
    for (size_t t = 0; t < c.mesh.triangleCount(); ++t) {
      glm::vec3 a = c.mesh.positions[c.mesh.indices[t * 3]] - centre,
                b = c.mesh.positions[c.mesh.indices[t * 3 + 1]] - centre,
                d = c.mesh.positions[c.mesh.indices[t * 3 + 2]] - centre;
      // Each triangle and the centre span a tetrahedron whose signed volume is positive when the
      // triangle faces away. The sum shows a shape turned inside out, but a single flipped
      // triangle could vanish in it, so checkModel looks at the same mesh afterwards.
      volume += glm::dot(a, glm::cross(b, d)) / 6.0;
    }
    EXPECT_GT(volume, 0.0) << c.name << " is wound inside out";
    Model probe{c.name, ModelKind::Prop, {}, {}};
    probe.add("Part", "materials/gun_metal.json", c.mesh);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // problems found.
    EXPECT_EQ(checkModel(probe, 0), std::vector<std::string>{}) << c.name;
  }
}

TEST(ModelCheck, NamesEachKindOfFault) {
  Model good{"probe", ModelKind::Character, {}, {}};
  ModelPart& part = good.add("Chest", "materials/painted.json", bevelBox({0.2f, 0.2f, 0.2f}, 0.02f));
  // Every vertex hangs fully on bone 2, the simplest valid skin. The model must pass unspoiled
  // first, or the faults below could not be told from ones already there.
  part.mesh.joints.assign(part.mesh.vertexCount(), {2, 0, 0, 0});
  part.mesh.weights.assign(part.mesh.vertexCount(), glm::vec4(1, 0, 0, 0));
  ASSERT_TRUE(checkModel(good, 0).empty());
  // Each entry breaks one rule and leaves the others intact. The short weights add up to 0.9,
  // while the pair of 0.5 still adds up to 1, so there only joint 40 can be at fault.
  struct Case {
    const char* fault;
    void (*spoil)(ModelMesh&);
    const char* expected;
  } cases[] = {
      {"flipped triangle", [](ModelMesh& m) { std::swap(m.indices[1], m.indices[2]); }, "inward-facing"},
      {"collapsed triangle", [](ModelMesh& m) { m.indices[1] = m.indices[0]; }, "degenerate"},
      {"weights short of 1", [](ModelMesh& m) { m.weights[0] = glm::vec4(0.7f, 0.2f, 0, 0); },
       "skin weights"},
      {"weight on no bone",
       [](ModelMesh& m) { m.weights[0] = glm::vec4(0.5f, 0.5f, 0, 0), m.joints[0][1] = 40; }, "skin weights"},
      {"no skin", [](ModelMesh& m) { m.weights.clear(); }, "not skinned"},
  };
  for (const auto& c : cases) {
    Model bad = good;
    c.spoil(bad.parts[0].mesh);
    auto problems = checkModel(bad, 0);
    // Exactly one problem is expected, so a fault that also sets off an unrelated check fails the
    // test too.
    ASSERT_EQ(problems.size(), 1u) << c.fault;
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.fault << ": " << problems[0];
  }
  Model heavy = good;
  // Both ends lie on the axis, so each of the two bands keeps one triangle per side and there are
  // no caps: 2 * 3100 = 6200 triangles, just over the 6000 allowed. The new mesh has a different
  // vertex count, so its skin arrays are filled again to match.
  heavy.parts[0].mesh = revolve({{0, 0}, {0.1f, 0.05f}, {0, 0.1f}}, 3100);
  heavy.parts[0].mesh.joints.assign(heavy.parts[0].mesh.vertexCount(), {2, 0, 0, 0});
  heavy.parts[0].mesh.weights.assign(heavy.parts[0].mesh.vertexCount(), glm::vec4(1, 0, 0, 0));
  auto problems = checkModel(heavy, 0);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("over the budget of 6000"), std::string::npos) << problems[0];
}

TEST(ModelSet, EveryCommittedPartImportsIntoTheEngineWithItsTrianglesFacingOut) {
  for (const auto& entry : catalogue()) {
    // The model is built in memory at detail level 0 and serves as the reference for the files on
    // disk.
    Model m = buildModel(entry, 0);
    for (const auto& part : m.parts) {
      auto file = kAssets / "models" / m.name / (part.name + ".glb");
      auto mesh = engine::importGltf(file);
      ASSERT_NE(mesh, nullptr) << file;
      EXPECT_EQ(mesh->triangleCount(), part.mesh.triangleCount()) << file;
      // The importer mirrors and rewinds; front faces must still agree with the normals.
      const auto& v = mesh->vertices();
      const auto& idx = mesh->indices();
      size_t inward = 0;
      for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        engine::Vector3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        engine::Vector3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        // The comparison is <= 0, so a triangle without area counts as a failure along with one
        // that faces inwards.
        if (engine::Vector3::dot(engine::Vector3::cross(b - a, c - a), n) <= 0) ++inward;
      }
      EXPECT_EQ(inward, 0u) << file;
      // The part keeps its place: the engine's mesh is the model's part less its origin.
      glm::vec3 lo = part.mesh.boundsMin() - part.origin;
      // Only the lower bounds in y and z are compared; x is left out of the check.
      EXPECT_NEAR(mesh->bounds().min.y, lo.y, 1e-4f) << file;
      EXPECT_NEAR(mesh->bounds().min.z, lo.z, 1e-4f) << file;
    }
  }
}

TEST(ModelSet, GunsNameTheirMuzzleAndCharactersCarryTheHumanoidSkin) {
  for (const char* gun : {"pistol", "rifle", "sniper"}) {
    auto doc = readJson(kAssets / "models" / (std::string(gun) + ".gltf"));
    ASSERT_TRUE(doc.is_object()) << gun;
    bool muzzle = false, magazine = false;
    for (const auto& n : doc["nodes"]) {
      // The muzzle must be a bare node that marks a place, whereas the magazine must carry a mesh.
      // The |= lets the nodes come in any order.
      muzzle |= n["name"] == "Muzzle" && !n.contains("mesh");
      magazine |= n["name"] == "Magazine" && n.contains("mesh");
    }
    EXPECT_TRUE(muzzle) << gun;
    EXPECT_TRUE(magazine) << gun;
  }
  for (const char* who : {"skeleton", "soldier", "hostage_purple", "hostage_red"}) {
    auto doc = readJson(kAssets / "models" / (std::string(who) + ".gltf"));
    ASSERT_TRUE(doc.is_object()) << who;
    ASSERT_EQ(doc["skins"].size(), 1u) << who;
    // A skin's joints are indices into the document's nodes, so the name is reached through the
    // node. The order has to match humanoidBones() because the vertices' joint numbers refer to
    // positions in this list.
    const auto& joints = doc["skins"][0]["joints"];
    ASSERT_EQ(joints.size(), humanoidBones().size()) << who;
    for (size_t i = 0; i < joints.size(); ++i)
      EXPECT_EQ(doc["nodes"][joints[i].get<int>()]["name"], humanoidBones()[i].name);
    for (const auto& prim : doc["meshes"][0]["primitives"]) {
      EXPECT_TRUE(prim["attributes"].contains("JOINTS_0")) << who;
      EXPECT_TRUE(prim["attributes"].contains("WEIGHTS_0")) << who;
    }
  }
}

TEST(ModelSet, CharacterPrefabsHangEveryPartFromItsBone) {
  for (const char* who : {"skeleton", "soldier", "hostage_purple", "hostage_red"}) {
    auto prefab = readJson(kAssets / "prefabs/characters" / (std::string(who) + ".json"));
    ASSERT_TRUE(prefab.is_object()) << who;
    std::map<std::string, std::string> meshToBone;
    // Walks the prefab tree and records for each mesh the nearest bone above it. It is a
    // std::function because the lambda has to call itself.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& bone) {
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c["type"] == "MeshFilter") meshToBone[c["mesh"]] = bone;
      // A child without components is taken as a bone, and its name applies to everything beneath
      // it; a child with components passes on the bone it hangs from.
      for (const auto& child : o.value("children", nlohmann::json::array()))
        walk(child, child.contains("components") ? bone : child["name"].get<std::string>());
    };
    walk(prefab, "");
    Model m = buildModel(*std::find_if(catalogue().begin(), catalogue().end(),
                                       [&](const CatalogueEntry& e) { return std::string(e.name) == who; }),
                         0);
    // Equal counts rule out extra meshes in the prefab. A part missing from it is caught below,
    // where the map lookup yields an empty bone name that does not match.
    ASSERT_EQ(meshToBone.size(), m.parts.size()) << who;
    for (const auto& part : m.parts)
      EXPECT_EQ(meshToBone["models/" + m.name + "/" + part.name + ".glb"], humanoidBones()[part.bone].name)
          << part.name;
  }
}

}  // namespace
}  // namespace model_gen
