/*
 * Fills in vertex data that depends on the whole model or on the skeleton. The occlusion bake
 * finds the model's bounds, marks the triangles in a voxel grid, then marches rays from each
 * vertex and darkens its colour by what they hit; the skin bake is independent and overwrites
 * joints and weights. Occlusion multiplies the colours already there, so they must be final before
 * it, and a second run darkens again.
 */
#include "tools/model_gen/bake.h"

#include "tools/model_gen/humanoid_skeleton.h"

#include <algorithm>
#include <cmath>

namespace model_gen {

namespace {

struct VoxelGrid {
  glm::vec3 origin;
  float cell;
  glm::ivec3 size;
  std::vector<uint8_t> solid;

  bool at(const glm::vec3& p) const {
    // floor, unlike truncation, puts a point just below the origin in cell -1 and not 0; points
    // outside the grid read as empty, so a ray that leaves it is not blocked there.
    glm::ivec3 c(glm::floor((p - origin) / cell));
    if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= size.x || c.y >= size.y || c.z >= size.z) return false;
    return solid[(static_cast<size_t>(c.z) * size.y + c.y) * size.x + c.x] != 0;
  }
  void mark(const glm::vec3& p) {
    glm::ivec3 c(glm::floor((p - origin) / cell));
    if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= size.x || c.y >= size.y || c.z >= size.z) return;
    solid[(static_cast<size_t>(c.z) * size.y + c.y) * size.x + c.x] = 1;
  }
};

// Fixed directions over the upper hemisphere (z up), cosine-weighted: a Fibonacci spiral.
const std::vector<glm::vec3>& hemisphere() {
  static const std::vector<glm::vec3> dirs = [] {
    std::vector<glm::vec3> d;
    const int n = 24;
    for (int i = 0; i < n; ++i) {
      // i = 0 gives r 0.14 and z 0.99, i = 23 gives r 0.99 and z 0.14; an even spread over the
      // disc crowds the directions around the normal.
      float r = std::sqrt((i + 0.5f) / n);
      float a = 2.39996323f * static_cast<float>(i);
      d.emplace_back(r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1.0f - r * r)));
    }
    return d;
  }();
  return dirs;
}

}  // namespace

void bakeAmbientOcclusion(Model& model, float reach, float strength) {
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const auto& part : model.parts) {
    if (part.mesh.empty()) continue;
    lo = glm::min(lo, part.mesh.boundsMin());
    hi = glm::max(hi, part.mesh.boundsMax());
  }
  // If no part has a mesh the bounds are still inverted, and no usable cell size could be derived
  // from them.
  if (lo.x > hi.x) return;
  VoxelGrid grid;
  float extent = std::max(hi.x - lo.x, std::max(hi.y - lo.y, hi.z - lo.z));
  grid.cell = extent / 72.0f;
  grid.origin = lo - glm::vec3(grid.cell);
  // One cell of margin lies below lo, and the two extra cells keep points exactly at hi inside: an
  // extent of 72 cells puts hi at index 73 of 74.
  grid.size = glm::ivec3(glm::ceil((hi - lo) / grid.cell)) + 2;
  grid.solid.assign(static_cast<size_t>(grid.size.x) * grid.size.y * grid.size.z, 0);
  // Rasterise each triangle's surface by sampling it finer than a cell.
  for (const auto& part : model.parts) {
    const ModelMesh& m = part.mesh;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
      const glm::vec3& a = m.positions[m.indices[t * 3]];
      const glm::vec3& b = m.positions[m.indices[t * 3 + 1]];
      const glm::vec3& c = m.positions[m.indices[t * 3 + 2]];
      float longest = std::max(glm::length(b - a), std::max(glm::length(c - a), glm::length(c - b)));
      // Keeps samples at most half a cell apart along the longest edge; a degenerate triangle
      // still gets one step.
      int steps = std::max(1, static_cast<int>(std::ceil(2.0f * longest / grid.cell)));
      for (int i = 0; i <= steps; ++i)
        for (int j = 0; i + j <= steps; ++j) {
          float u = static_cast<float>(i) / steps, v = static_cast<float>(j) / steps;
          grid.mark(a + (b - a) * u + (c - a) * v);
        }
    }
  }
  const auto& dirs = hemisphere();
  const float step = grid.cell * 0.9f;
  for (auto& part : model.parts) {
    ModelMesh& m = part.mesh;
    for (size_t i = 0; i < m.vertexCount(); ++i) {
      glm::vec3 n = m.normals[i];
      // A normal close to the Y axis would give a near-zero cross product, so X is the helper axis
      // there.
      glm::vec3 t = std::abs(n.y) < 0.9f ? glm::normalize(glm::cross(n, glm::vec3(0, 1, 0)))
                                         : glm::normalize(glm::cross(n, glm::vec3(1, 0, 0)));
      glm::vec3 bt = glm::cross(n, t);
      float blocked = 0;
      for (const glm::vec3& d : dirs) {
        glm::vec3 dir = t * d.x + bt * d.y + n * d.z;
        // Start two cells out so the vertex's own surface does not shade it.
        for (float s = grid.cell * 2.0f; s < reach; s += step) {
          if (grid.at(m.positions[i] + dir * s)) {
            blocked += 1.0f - 0.5f * s / reach;  // near blockers shade more
            break;
          }
        }
      }
      // Twelve of 24 rays blocked at half reach add 0.75 each, so strength 0.6 gives 1 - 0.6 * 9 /
      // 24 = 0.775.
      float ao = 1.0f - strength * blocked / static_cast<float>(dirs.size());
      m.colors[i] = glm::vec4(glm::vec3(m.colors[i]) * ao, m.colors[i].a);
    }
  }
}

void bakeSkinWeights(Model& model, float blend) {
  const auto& bones = humanoidBones();
  for (auto& part : model.parts) {
    ModelMesh& m = part.mesh;
    m.joints.assign(m.vertexCount(), {0, 0, 0, 0});
    m.weights.assign(m.vertexCount(), glm::vec4(0));
    if (part.bone < 0) continue;
    const int self = part.bone;
    // Joints this bone shares: its own (with the parent) and each child's.
    struct Joint {
      glm::vec3 at;
      int other;
    };
    std::vector<Joint> joints;
    if (bones[self].parent >= 0) joints.push_back({bones[self].world, bones[self].parent});
    for (size_t b = 0; b < bones.size(); ++b)
      if (bones[b].parent == self) joints.push_back({bones[b].world, static_cast<int>(b)});
    for (size_t i = 0; i < m.vertexCount(); ++i) {
      m.joints[i][0] = static_cast<uint8_t>(self);
      m.weights[i] = glm::vec4(1, 0, 0, 0);
      const Joint* nearest = nullptr;
      // Starting at blend leaves out joints at that distance or farther.
      float best = blend;
      for (const Joint& j : joints) {
        float d = glm::length(m.positions[i] - j.at);
        if (d < best) {
          best = d;
          nearest = &j;
        }
      }
      if (!nearest) continue;
      float x = best / blend;
      // At the joint x is 0 and the neighbour gets 0.5, halfway out 0.25 and at blend 0, so the
      // influence fades without a step.
      float other = 0.5f * (1.0f - x * x * (3.0f - 2.0f * x));
      m.joints[i][1] = static_cast<uint8_t>(nearest->other);
      m.weights[i] = glm::vec4(1.0f - other, other, 0, 0);
    }
  }
}

}  // namespace model_gen
