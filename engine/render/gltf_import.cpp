/*
 * Loads a glTF file through tinygltf and bakes its node tree into one Mesh in the engine's space.
 * visit() walks the chosen scene and multiplies each node's matrix onto its parent's; addMesh()
 * then appends the transformed vertices and indices to the shared verts and indices lists, so a
 * mesh used by two nodes is baked twice. readElement() and readIndex() fetch single accessor
 * entries and return false when one cannot be read. The result is null, with an error logged, when
 * loading fails or no triangles come out.
 */
#include "engine/render/gltf_import.h"

#include "engine/core/log.h"

#include <tiny_gltf.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <functional>

namespace engine {

namespace {

// Reads element `i` of an accessor as up to 4 floats (normalised integers become 0..1).
bool readElement(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i, float out[4], int comps) {
  // An accessor may have no buffer view, which tinygltf gives as -1; it counts as unreadable here.
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
  const auto& view = m.bufferViews[a.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return false;
  const auto& buf = m.buffers[view.buffer].data;
  int compSize = tinygltf::GetComponentSizeInBytes(a.componentType);
  int n = tinygltf::GetNumComponentsInType(a.type);
  if (compSize <= 0 || n <= 0) return false;
  // A byteStride of 0 means tightly packed. Three floats then take 12 bytes, so element 5 starts
  // 60 bytes after the accessor's start.
  size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(compSize * n);
  size_t offset = view.byteOffset + a.byteOffset + stride * i;
  if (offset + static_cast<size_t>(compSize * n) > buf.size()) return false;
  const unsigned char* p = buf.data() + offset;
  for (int c = 0; c < comps; ++c) {
    if (c >= n) {
      // Components the file lacks become 0, except the fourth, which becomes 1: an RGB colour
      // comes out opaque.
      out[c] = c == 3 ? 1.0f : 0.0f;
      continue;
    }
    const unsigned char* q = p + c * compSize;
    switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT:
        out[c] = *reinterpret_cast<const float*>(q);
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        out[c] = *q / 255.0f;
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        out[c] = *reinterpret_cast<const uint16_t*>(q) / 65535.0f;
        break;
      default:
        // The type is the same for all components, so this is reached on the first one. A failed
        // read therefore leaves out as the caller filled it.
        return false;
    }
  }
  return true;
}

// Unlike readElement(), values are not scaled, only widened to 32 bits.
bool readIndex(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i, uint32_t& out) {
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
  const auto& view = m.bufferViews[a.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return false;
  const auto& buf = m.buffers[view.buffer].data;
  int size = tinygltf::GetComponentSizeInBytes(a.componentType);
  size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
  size_t offset = view.byteOffset + a.byteOffset + stride * i;
  // Until this check offset is only a number; the pointer is formed after the whole index is known
  // to fit in the buffer.
  if (size <= 0 || offset + static_cast<size_t>(size) > buf.size()) return false;
  const unsigned char* p = buf.data() + offset;
  switch (a.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      out = *p;
      return true;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      out = *reinterpret_cast<const uint16_t*>(p);
      return true;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      out = *reinterpret_cast<const uint32_t*>(p);
      return true;
    default:
      return false;
  }
}

glm::mat4 nodeMatrix(const tinygltf::Node& n) {
  // A full matrix takes precedence over separate translation, rotation and scale. glTF stores it
  // column by column, as glm does.
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
    return m;
  }
  // Builds translation * rotation * scale, so a point is scaled first and moved last. Parts the
  // node leaves out act as identity.
  glm::mat4 m(1.0f);
  if (n.translation.size() == 3)
    m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
  // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first.
  if (n.rotation.size() == 4)
    m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                  static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
  return m;
}

}  // namespace

std::shared_ptr<Mesh> importGltf(const std::filesystem::path& file) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  bool binary = file.extension() == ".glb";
  bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                   : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
  if (!warn.empty()) Log::warning("{}: {}", file.string(), warn);
  if (!ok) {
    Log::error("{}: not a readable glTF file: {}", file.string(), err);
    return nullptr;
  }
  std::vector<Vertex> verts;
  std::vector<uint32_t> indices;
  auto addMesh = [&](const tinygltf::Mesh& mesh, const glm::mat4& world) {
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling X by 2 turns
    // the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0), whose dot
    // product is still 0.
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(world)));
    for (const auto& prim : mesh.primitives) {
      // tinygltf uses -1 for a mode that was not set, and glTF's default is triangles. Points,
      // lines, strips and fans are skipped.
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
      auto pos = prim.attributes.find("POSITION");
      if (pos == prim.attributes.end() || pos->second < 0 ||
          pos->second >= static_cast<int>(model.accessors.size()))
        continue;
      const auto& pa = model.accessors[pos->second];
      auto accessorOf = [&](const char* name) -> const tinygltf::Accessor* {
        auto it = prim.attributes.find(name);
        if (it == prim.attributes.end() || it->second < 0 ||
            it->second >= static_cast<int>(model.accessors.size()))
          return nullptr;
        const auto& a = model.accessors[it->second];
        // An attribute whose count differs from POSITION cannot be paired with the vertices and is
        // treated as absent; for NORMAL that leads to computed normals.
        return a.count == pa.count ? &a : nullptr;
      };
      const auto* na = accessorOf("NORMAL");
      const auto* ta = accessorOf("TEXCOORD_0");
      const auto* ca = accessorOf("COLOR_0");
      // Each primitive numbers its vertices from 0, so base shifts its indices into the merged
      // list: with base 100, index 2 becomes 102. first marks where its triangles begin.
      uint32_t base = static_cast<uint32_t>(verts.size());
      size_t first = indices.size();
      for (size_t i = 0; i < pa.count; ++i) {
        float p[4], n[4] = {0, 1, 0, 0}, t[4] = {0, 0, 0, 0}, c[4] = {1, 1, 1, 1};
        // A position has no usable default, so a bad one ends this mesh, while the other
        // attributes fall back to the values set above.
        if (!readElement(model, pa, i, p, 3)) {
          Log::error("{}: a POSITION accessor points outside its buffer", file.string());
          return;
        }
        if (na) readElement(model, *na, i, n, 3);
        if (ta) readElement(model, *ta, i, t, 2);
        if (ca) readElement(model, *ca, i, c, 4);
        glm::vec3 wp = glm::vec3(world * glm::vec4(p[0], p[1], p[2], 1.0f));
        glm::vec3 wn = glm::normalize(normalMat * glm::vec3(n[0], n[1], n[2]));
        Vertex v;
        // Mirror X: right-handed glTF to the engine's left-handed space.
        v.position = {-wp.x, wp.y, wp.z};
        v.normal = {-wn.x, wn.y, wn.z};
        v.uv = {t[0], 1.0f - t[1]};  // glTF's V runs down the image; ours runs up
        v.color = {c[0], c[1], c[2], c[3]};
        verts.push_back(v);
      }
      if (prim.indices >= 0 && prim.indices < static_cast<int>(model.accessors.size())) {
        const auto& ia = model.accessors[prim.indices];
        for (size_t i = 0; i < ia.count; ++i) {
          uint32_t idx = 0;
          // Stops at the first unreadable index; the trim below drops a triangle left incomplete.
          if (!readIndex(model, ia, i, idx)) break;
          indices.push_back(base + idx);
        }
      } else {
        // Without an index accessor the vertices are taken in order, three to a triangle.
        for (uint32_t i = 0; i < pa.count; ++i) indices.push_back(base + i);
      }
      // The mirrored picture still winds counter-clockwise from the front, and the engine's
      // front faces wind clockwise: swap two corners of each new triangle.
      for (size_t i = first; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
      // Integer division cuts the new indices to whole triangles: 8 become 8 / 3 * 3 = 6.
      // Otherwise a leftover would shift the corners of all primitives appended later.
      indices.resize(first + (indices.size() - first) / 3 * 3);
      if (!na) {
        // Flat normals are computed after merging; mark by zero length.
        for (size_t i = base; i < verts.size(); ++i) verts[i].normal = {};
      }
    }
  };
  // A std::function rather than auto, because the lambda has to call itself by name.
  std::function<void(int, const glm::mat4&)> visit = [&](int nodeIndex, const glm::mat4& parent) {
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size())) return;
    const auto& node = model.nodes[nodeIndex];
    glm::mat4 world = parent * nodeMatrix(node);
    if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
      addMesh(model.meshes[node.mesh], world);
    for (int child : node.children) visit(child, world);
  };
  // Without a valid default scene the first one is used. A file with no scenes gets each of its
  // meshes once, untransformed.
  if (!model.scenes.empty()) {
    int sceneIndex = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                         ? model.defaultScene
                         : 0;
    for (int n : model.scenes[sceneIndex].nodes) visit(n, glm::mat4(1.0f));
  } else {
    for (const auto& mesh : model.meshes) addMesh(mesh, glm::mat4(1.0f));
  }
  if (indices.empty()) {
    Log::error("{}: holds no triangles", file.string());
    return nullptr;
  }
  bool needNormals = false;
  // Must run before verts is moved into the mesh. A single zero-length normal is enough to request
  // the recalculation, which needs the geometry to be set first.
  for (const Vertex& v : verts) needNormals |= v.normal.sqrMagnitude() == 0.0f;
  auto mesh = std::make_shared<Mesh>();
  mesh->setGeometry(std::move(verts), std::move(indices));
  if (needNormals) mesh->recalculateNormals();
  return mesh;
}

}  // namespace engine
