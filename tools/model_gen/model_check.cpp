/*
 * Turns built models into lists of readable problem strings without changing the models.
 * checkModel tallies faults part by part and turns each non-zero tally into one line;
 * checkModelLods runs it on each level in order, then compares that level's triangle count with
 * the previous one.
 */
#include "tools/model_gen/model_check.h"

#include "tools/model_gen/humanoid_skeleton.h"

#include <cmath>
#include <string>

namespace model_gen {

std::vector<std::string> checkModel(const Model& model, int lod) {
  std::vector<std::string> problems;
  // Lighter levels skip the budget, and a count equal to it passes.
  if (lod == 0 && model.triangleCount() > triangleBudget(model.kind))
    problems.push_back(model.name + ": " + std::to_string(model.triangleCount()) +
                       " triangles, over the budget of " + std::to_string(triangleBudget(model.kind)));
  for (const auto& part : model.parts) {
    const ModelMesh& m = part.mesh;
    const std::string who = model.name + "/" + part.name;
    if (m.empty()) problems.push_back(who + ": no triangles");
    size_t degenerate = 0, inward = 0, badIndex = 0, nonFinite = 0, badWeights = 0;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
      uint32_t a = m.indices[t * 3], b = m.indices[t * 3 + 1], c = m.indices[t * 3 + 2];
      // This test must come first: triangleArea and faceNormal below read positions through these
      // same indices.
      if (a >= m.vertexCount() || b >= m.vertexCount() || c >= m.vertexCount()) {
        ++badIndex;
        continue;
      }
      if (a == b || b == c || a == c || triangleArea(m, t) < kMinTriangleArea) {
        ++degenerate;
        continue;
      }
      // Only the sign matters, so neither vector is normalised. A dot product of exactly zero also
      // counts as inward.
      if (glm::dot(faceNormal(m, t), m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++inward;
    }
    for (size_t i = 0; i < m.vertexCount(); ++i) {
      const glm::vec3& p = m.positions[i];
      const glm::vec3& n = m.normals[i];
      // One NaN or infinity makes the whole sum non-finite, so a single test covers six numbers.
      if (!std::isfinite(p.x + p.y + p.z + n.x + n.y + n.z) || std::abs(glm::length(n) - 1.0f) > 1e-3f)
        ++nonFinite;
    }
    if (model.kind == ModelKind::Character) {
      // Matching sizes are required before the loop below may index both arrays by vertex.
      if (m.weights.size() != m.vertexCount() || m.joints.size() != m.vertexCount()) {
        problems.push_back(who + ": not skinned");
      } else {
        for (size_t i = 0; i < m.vertexCount(); ++i) {
          const glm::vec4& w = m.weights[i];
          bool ok =
              std::abs(w.x + w.y + w.z + w.w - 1.0f) <= 1e-5f && w.x >= 0 && w.y >= 0 && w.z >= 0 && w.w >= 0;
          // A joint is checked only where its weight is positive, so a slot with zero weight may
          // hold any index.
          for (int k = 0; k < 4; ++k)
            if (w[k] > 0 && m.joints[i][k] >= humanoidBones().size()) ok = false;
          if (!ok) ++badWeights;
        }
      }
    }
    auto report = [&](size_t count, const char* what) {
      if (count) problems.push_back(who + ": " + std::to_string(count) + " " + what);
    };
    report(badIndex, "triangles with an index past the vertices");
    report(degenerate, "degenerate triangles");
    report(inward, "inward-facing triangles");
    report(nonFinite, "vertices with a bad position or normal");
    report(badWeights, "vertices whose skin weights do not sum to 1 over real bones");
  }
  return problems;
}

std::vector<std::string> checkModelLods(const std::vector<Model>& lods) {
  std::vector<std::string> problems;
  for (size_t lod = 0; lod < lods.size(); ++lod) {
    auto p = checkModel(lods[lod], static_cast<int>(lod));
    problems.insert(problems.end(), p.begin(), p.end());
    // Equal counts pass; only a strictly heavier level is reported.
    if (lod > 0 && lods[lod].triangleCount() > lods[lod - 1].triangleCount())
      problems.push_back(lods[lod].name + ": level " + std::to_string(lod) +
                         " has more triangles than level " + std::to_string(lod - 1));
  }
  return problems;
}

}  // namespace model_gen
