/*
 * Builds and edits meshes held as parallel arrays: positions, normals, texture coordinates and
 * colours have one entry per vertex, while joints and weights are either empty or just as long.
 * Builders add vertices first and then triangles by the returned indices. The operations that move
 * or merge geometry keep the arrays in step and the winding facing outward.
 */
#include "tools/model_gen/model_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace model_gen {

// A normal too short to normalise becomes straight up instead of dividing by almost zero. Joints
// and weights are not touched, so a skinned mesh needs them pushed separately, as weld does.
uint32_t ModelMesh::addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
                              const glm::vec4& color) {
  positions.push_back(p);
  float len = glm::length(n);
  normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
  uvs.push_back(uv);
  colors.push_back(color);
  return static_cast<uint32_t>(positions.size() - 1);
}

void ModelMesh::addTriangleFacing(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing) {
  glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
  // Swapping two corners reverses the cross product. Corners (0,0,0), (1,0,0), (0,1,0) give
  // (0,0,1); with `facing` (0,0,-1) the dot is -1, so b and c swap.
  if (glm::dot(n, facing) < 0.0f) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

void ModelMesh::append(const ModelMesh& other) {
  // Taken before the arrays grow, because it shifts the incoming indices: with 10 vertices here,
  // the other mesh's index 3 becomes 13.
  uint32_t base = static_cast<uint32_t>(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  // When just one side is skinned, the other side's vertices are bound wholly to joint 0, so both
  // skin arrays still match the vertex count.
  if (!other.joints.empty() || !joints.empty()) {
    joints.resize(base, {0, 0, 0, 0});
    weights.resize(base, glm::vec4(1, 0, 0, 0));
    if (other.joints.empty()) {
      joints.resize(positions.size(), {0, 0, 0, 0});
      weights.resize(positions.size(), glm::vec4(1, 0, 0, 0));
    } else {
      joints.insert(joints.end(), other.joints.begin(), other.joints.end());
      weights.insert(weights.end(), other.weights.begin(), other.weights.end());
    }
  }
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

void ModelMesh::transform(const glm::mat4& m) {
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. It
  // needs a matrix whose 3x3 part can be inverted.
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  for (auto& p : positions) p = glm::vec3(m * glm::vec4(p, 1.0f));
  for (auto& n : normals) {
    glm::vec3 t = nm * n;
    float len = glm::length(t);
    n = len > 1e-12f ? t / len : glm::vec3(0, 1, 0);
  }
  if (glm::determinant(glm::mat3(m)) < 0.0f)
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

void ModelMesh::translate(const glm::vec3& d) {
  for (auto& p : positions) p += d;
}

void ModelMesh::setColor(const glm::vec4& c) { std::fill(colors.begin(), colors.end(), c); }

void ModelMesh::boxProjectUvs(float scale) {
  for (size_t i = 0; i < positions.size(); ++i) {
    glm::vec3 a = glm::abs(normals[i]);
    const glm::vec3& p = positions[i];
    if (a.x >= a.y && a.x >= a.z)
      uvs[i] = glm::vec2(p.z, p.y) * scale;
    else if (a.y >= a.z)
      uvs[i] = glm::vec2(p.x, p.z) * scale;
    else
      uvs[i] = glm::vec2(p.x, p.y) * scale;
  }
}

void ModelMesh::weld(float epsilon) {
  // Quantise to the epsilon grid; the map is ordered so the result does not depend on hashing.
  std::map<std::tuple<int64_t, int64_t, int64_t, int, int, int>, uint32_t> seen;
  std::vector<uint32_t> remap(positions.size());
  ModelMesh out;
  bool skinned = !joints.empty();
  for (size_t i = 0; i < positions.size(); ++i) {
    const glm::vec3& p = positions[i];
    const glm::vec3& n = normals[i];
    // Normals are rounded to eighths, so 0.70 and 0.72 both become 6 and may merge, while the
    // normals on two sides of a hard edge stay apart. Texture coordinates and colours are not in
    // the key; the first vertex's values win.
    auto key =
        std::make_tuple(std::llround(p.x / epsilon), std::llround(p.y / epsilon), std::llround(p.z / epsilon),
                        static_cast<int>(std::lround(n.x * 8)), static_cast<int>(std::lround(n.y * 8)),
                        static_cast<int>(std::lround(n.z * 8)));
    // For a key already present, emplace inserts nothing and returns the existing entry, which
    // holds the merged vertex's index.
    auto [it, fresh] = seen.emplace(key, static_cast<uint32_t>(out.positions.size()));
    if (fresh) {
      out.addVertex(p, n, uvs[i], colors[i]);
      if (skinned) {
        out.joints.push_back(joints[i]);
        out.weights.push_back(weights[i]);
      }
    }
    remap[i] = it->second;
  }
  for (uint32_t& i : indices) i = remap[i];
  out.indices = std::move(indices);
  *this = std::move(out);
  dropDegenerate();
}

// Removes triangles only; vertices they leave unused stay in the arrays.
void ModelMesh::dropDegenerate() {
  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  for (size_t t = 0; t < triangleCount(); ++t) {
    uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
    if (a == b || b == c || a == c) continue;
    if (triangleArea(*this, t) < kMinTriangleArea) continue;
    kept.insert(kept.end(), {a, b, c});
  }
  indices = std::move(kept);
}

glm::vec3 ModelMesh::boundsMin() const {
  // An empty mesh returns this huge value, and boundsMax the opposite one, so folding it into a
  // larger min and max changes nothing.
  glm::vec3 lo(1e30f);
  for (const auto& p : positions) lo = glm::min(lo, p);
  return lo;
}

glm::vec3 ModelMesh::boundsMax() const {
  glm::vec3 hi(-1e30f);
  for (const auto& p : positions) hi = glm::max(hi, p);
  return hi;
}

glm::vec3 faceNormal(const ModelMesh& m, size_t t) {
  const glm::vec3& a = m.positions[m.indices[t * 3]];
  const glm::vec3& b = m.positions[m.indices[t * 3 + 1]];
  const glm::vec3& c = m.positions[m.indices[t * 3 + 2]];
  return glm::cross(b - a, c - a);
}

float triangleArea(const ModelMesh& m, size_t t) { return 0.5f * glm::length(faceNormal(m, t)); }

}  // namespace model_gen
