/*
 * Sums triangles over a model's parts, appends parts, and gives each kind the triangle limit that
 * checkModel compares against.
 */
#include "tools/model_gen/model.h"

namespace model_gen {

size_t Model::triangleCount() const {
  size_t n = 0;
  for (const auto& p : parts) n += p.mesh.triangleCount();
  return n;
}

// The returned reference points into `parts`, so a later add can invalidate it when the vector
// grows.
ModelPart& Model::add(std::string partName, std::string material, ModelMesh mesh, glm::vec3 origin) {
  parts.push_back(ModelPart{std::move(partName), std::move(material), std::move(mesh), origin, -1});
  return parts.back();
}

size_t triangleBudget(ModelKind kind) {
  switch (kind) {
    case ModelKind::Character:
      return 6000;
    case ModelKind::Gun:
      return 3000;
    case ModelKind::Arms:
      return 3000;
    case ModelKind::Prop:
      return 1500;
  }
  return 0;
}

}  // namespace model_gen
