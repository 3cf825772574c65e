/*
 * Serialises generator meshes to glTF by collecting a JSON document and one binary buffer side by
 * side in a Builder. Each primitive is mirrored across X, its arrays are appended to the buffer,
 * and the JSON refers to them by index, so anything referred to must be added before whatever
 * refers to it. Characters become one skinned mesh with a joint tree; other models become one
 * translated node per part. The buffer's length is recorded by the finishing step, which therefore
 * comes after the last data and before the JSON is dumped.
 */
#include "tools/model_gen/gltf_writer.h"

#include "tools/model_gen/humanoid_skeleton.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

namespace model_gen {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;

// Negating X changes handedness. Positions, normals, node translations and bind positions all have
// to go through this together, and triangle winding must be reversed to match.
glm::vec3 mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }

// Keeps the file's stem: "materials/gun_dark.json" becomes "gun_dark". A path without a slash or a
// dot passes through that step unchanged.
std::string materialName(const std::string& assetPath) {
  std::string s = assetPath;
  if (auto slash = s.rfind('/'); slash != std::string::npos) s = s.substr(slash + 1);
  if (auto dot = s.rfind('.'); dot != std::string::npos) s = s.substr(0, dot);
  return s;
}

class Builder {
 public:
  Json doc;
  std::vector<uint8_t> bin;

  Builder() {
    doc["asset"] = {{"version", "2.0"}, {"generator", "hollowrun_model_gen"}};
    doc["scene"] = 0;
    doc["scenes"] = Json::array();
    doc["nodes"] = Json::array();
    doc["meshes"] = Json::array();
    doc["materials"] = Json::array();
    doc["accessors"] = Json::array();
    doc["bufferViews"] = Json::array();
  }

  // The offset is read after padding, because glTF wants float and 32-bit data aligned to 4 bytes:
  // a 10-byte buffer grows to 12 and the new view starts at 12. A target of 0 means the view is
  // not vertex or index data, and the key is left out.
  int view(const void* data, size_t bytes, int target) {
    while (bin.size() % 4) bin.push_back(0);
    size_t offset = bin.size();
    bin.resize(offset + bytes);
    std::memcpy(bin.data() + offset, data, bytes);
    Json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
    if (target) v["target"] = target;
    doc["bufferViews"].push_back(v);
    return static_cast<int>(doc["bufferViews"].size() - 1);
  }

  // The data must be tightly packed, as no stride is written, and elementBytes must agree with the
  // component type and shape: a float VEC3 is 12.
  int accessor(const void* data, size_t count, int componentType, const char* type, size_t elementBytes,
               int target, bool normalized = false, const Json& extra = Json::object()) {
    int v = view(data, count * elementBytes, target);
    Json a = {{"bufferView", v}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (normalized) a["normalized"] = true;
    for (auto& [k, val] : extra.items()) a[k] = val;
    doc["accessors"].push_back(a);
    return static_cast<int>(doc["accessors"].size() - 1);
  }

  // Looks the material up by its short name first, so parts that use the same asset share one
  // entry. The full asset path is kept in the extras.
  int material(const std::string& assetPath) {
    std::string name = materialName(assetPath);
    for (size_t i = 0; i < doc["materials"].size(); ++i)
      if (doc["materials"][i]["name"] == name) return static_cast<int>(i);
    doc["materials"].push_back({{"name", name}, {"extras", {{"engineMaterial", assetPath}}}});
    return static_cast<int>(doc["materials"].size() - 1);
  }

  // One primitive of `mesh` moved by -origin, in glTF's frame.
  Json primitive(const ModelMesh& mesh, const glm::vec3& origin, const std::string& materialPath,
                 bool skinned) {
    const size_t n = mesh.vertexCount();
    std::vector<float> pos, nrm, uv, col;
    pos.reserve(n * 3);
    // glTF requires min and max on POSITION. They are gathered from the mirrored, origin-relative
    // points because they must bound the values actually stored.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < n; ++i) {
      glm::vec3 p = mirror(mesh.positions[i] - origin);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      pos.insert(pos.end(), {p.x, p.y, p.z});
      glm::vec3 q = mirror(mesh.normals[i]);
      nrm.insert(nrm.end(), {q.x, q.y, q.z});
      // glTF puts the texture origin at the top, so V is turned over: 0.25 is written as 0.75.
      uv.insert(uv.end(), {mesh.uvs[i].x, 1.0f - mesh.uvs[i].y});
      const glm::vec4& c = mesh.colors[i];
      col.insert(col.end(), {c.r, c.g, c.b, c.a});
    }
    std::vector<uint32_t> idx = mesh.indices;
    // Mirroring turns each triangle inside out, so its last two corners are exchanged: (0, 1, 2)
    // becomes (0, 2, 1). This works on a copy and leaves the caller's mesh alone.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
    Json attrs;
    attrs["POSITION"] = accessor(pos.data(), n, kFloat, "VEC3", 12, kArrayBuffer, false,
                                 {{"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}});
    attrs["NORMAL"] = accessor(nrm.data(), n, kFloat, "VEC3", 12, kArrayBuffer);
    attrs["TEXCOORD_0"] = accessor(uv.data(), n, kFloat, "VEC2", 8, kArrayBuffer);
    attrs["COLOR_0"] = accessor(col.data(), n, kFloat, "VEC4", 16, kArrayBuffer);
    // Skin data is written only when there is one joint set per vertex; otherwise the primitive
    // comes out unskinned even for a character.
    if (skinned && mesh.joints.size() == n) {
      std::vector<uint8_t> joints;
      std::vector<float> weights;
      for (size_t i = 0; i < n; ++i) {
        // These numbers index the skin's joint list, which is written in the order of the bone
        // table, so reordering that table changes what they mean.
        joints.insert(joints.end(), mesh.joints[i].begin(), mesh.joints[i].end());
        const glm::vec4& w = mesh.weights[i];
        weights.insert(weights.end(), {w.x, w.y, w.z, w.w});
      }
      attrs["JOINTS_0"] = accessor(joints.data(), n, kUnsignedByte, "VEC4", 4, kArrayBuffer);
      attrs["WEIGHTS_0"] = accessor(weights.data(), n, kFloat, "VEC4", 16, kArrayBuffer);
    }
    int indices = accessor(idx.data(), idx.size(), kUnsignedInt, "SCALAR", 4, kElementArrayBuffer);
    return {{"attributes", attrs}, {"indices", indices}, {"material", material(materialPath)}, {"mode", 4}};
  }

  int node(Json n) {
    doc["nodes"].push_back(std::move(n));
    return static_cast<int>(doc["nodes"].size() - 1);
  }

  // Pads the end too, so that a binary chunk made from the buffer has a length divisible by 4. An
  // empty uri is omitted, which is how glTF marks the buffer held inside a .glb.
  void finish(const std::string& uri) {
    while (bin.size() % 4) bin.push_back(0);
    Json buffer = {{"byteLength", bin.size()}};
    if (!uri.empty()) buffer["uri"] = uri;
    doc["buffers"] = Json::array({buffer});
  }
};

Json vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

GltfFile buildModelGltf(const Model& model, const std::string& binName) {
  Builder b;
  Json rootChildren = Json::array();
  if (model.kind == ModelKind::Character) {
    // One skinned mesh, a primitive per part (each keeps its material), and the joint tree.
    const auto& bones = humanoidBones();
    Json mesh = {{"name", model.name}, {"primitives", Json::array()}};
    // Character parts are written about the model's origin, not their own, since the joints place
    // the vertices.
    for (const auto& part : model.parts)
      mesh["primitives"].push_back(b.primitive(part.mesh, glm::vec3(0), part.material, true));
    b.doc["meshes"].push_back(mesh);
    // All bones are added in one run, so bone i is node firstJoint + i. The children are filled in
    // by a second pass, once those indices are known to exist.
    const int firstJoint = static_cast<int>(b.doc["nodes"].size());
    for (size_t i = 0; i < bones.size(); ++i)
      b.node({{"name", bones[i].name}, {"translation", vec(mirror(bones[i].local))}});
    Json jointList = Json::array();
    for (size_t i = 0; i < bones.size(); ++i) {
      jointList.push_back(firstJoint + static_cast<int>(i));
      Json kids = Json::array();
      for (size_t c = 0; c < bones.size(); ++c)
        if (bones[c].parent == static_cast<int>(i)) kids.push_back(firstJoint + static_cast<int>(c));
      // glTF does not allow an empty children array, so leaf bones get no key.
      if (!kids.empty()) b.doc["nodes"][firstJoint + i]["children"] = kids;
    }
    std::vector<float> ibm;
    for (const auto& bone : bones) {
      glm::vec3 w = mirror(bone.world);
      // With no rotation in the bind pose, the inverse is just a move by minus the joint's
      // position. glTF matrices are column-major, so that move fills the last four values: the
      // Chest at y = 1.34 gives -1.34.
      const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -w.x, -w.y, -w.z, 1};
      ibm.insert(ibm.end(), m, m + 16);
    }
    int ibmAccessor = b.accessor(ibm.data(), bones.size(), kFloat, "MAT4", 64, 0);
    b.doc["skins"] = Json::array({{{"name", model.name},
                                   {"inverseBindMatrices", ibmAccessor},
                                   {"skeleton", firstJoint},
                                   {"joints", jointList}}});
    rootChildren.push_back(firstJoint);
    rootChildren.push_back(b.node({{"name", model.name + "Mesh"}, {"mesh", 0}, {"skin", 0}}));
  } else {
    for (const auto& part : model.parts) {
      Json mesh = {{"name", part.name},
                   {"primitives", Json::array({b.primitive(part.mesh, part.origin, part.material, false)})}};
      b.doc["meshes"].push_back(mesh);
      int meshIndex = static_cast<int>(b.doc["meshes"].size() - 1);
      // The origin taken off the vertices is given back as the node's translation, so the part
      // rests where it was built yet turns and slides about its own origin.
      rootChildren.push_back(
          b.node({{"name", part.name}, {"translation", vec(mirror(part.origin))}, {"mesh", meshIndex}}));
    }
  }
  for (const auto& point : model.points)
    rootChildren.push_back(b.node({{"name", point.name}, {"translation", vec(mirror(point.position))}}));
  // The root is added last because it needs the indices of its children.
  int root = b.node({{"name", model.name}, {"children", rootChildren}});
  b.doc["scenes"] = Json::array({{{"name", model.name}, {"nodes", Json::array({root})}}});
  b.finish(binName);
  return {b.doc.dump(1) + "\n", std::move(b.bin)};
}

std::vector<uint8_t> buildPartGlb(const ModelPart& part) {
  Builder b;
  Json mesh = {{"name", part.name},
               {"primitives", Json::array({b.primitive(part.mesh, part.origin, part.material, false)})}};
  b.doc["meshes"].push_back(mesh);
  // No translation here, unlike in the .gltf: the geometry stays relative to the part's origin,
  // and whoever places the part supplies the offset.
  b.node({{"name", part.name}, {"mesh", 0}});
  b.doc["scenes"] = Json::array({{{"nodes", Json::array({0})}}});
  b.finish("");
  // The JSON chunk is padded with spaces, which parsers skip. This has to happen before the
  // lengths below are taken.
  std::string json = b.doc.dump();
  while (json.size() % 4) json.push_back(' ');
  std::vector<uint8_t> out;
  // Writes the low byte first whatever the host's byte order, as the .glb layout demands.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // A 12-byte header, then 8 bytes ahead of each chunk: 400 bytes of JSON and 120 of data make
  // 548.
  const uint32_t total =
      12 + 8 + static_cast<uint32_t>(json.size()) + 8 + static_cast<uint32_t>(b.bin.size());
  u32(0x46546C67);  // "glTF"
  u32(2);
  u32(total);
  u32(static_cast<uint32_t>(json.size()));
  u32(0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  u32(static_cast<uint32_t>(b.bin.size()));
  u32(0x004E4942);  // "BIN\0"
  out.insert(out.end(), b.bin.begin(), b.bin.end());
  return out;
}

// An error while creating the folder is not reported by itself; it shows up when the file cannot
// be opened, which returns false.
bool writeBytes(const std::filesystem::path& file, const void* data, size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace model_gen
