// Small helpers shared by the model recipes: placing built shapes, level-of-detail factors, and
// the gripping hand (a palm and curled fingers around a held cylinder) that both the
// first-person arms and the characters use.
#pragma once

#include "tools/model_gen/model.h"
#include "tools/model_gen/sdf_mesher.h"
#include "tools/model_gen/shape_builders.h"

namespace model_gen {

// Segment counts and cell sizes for a level of detail.
int segmentsFor(int base, int lod);
float cellFor(float base, int lod);

ModelMesh placed(ModelMesh m, const glm::vec3& position, const glm::vec3& eulerDegrees = {});
ModelMesh tinted(ModelMesh m, const glm::vec4& color);
// A bevelled box of `size` centred at `centre`, turned by `euler`.
ModelMesh boxAt(const glm::vec3& size, float bevel, const glm::vec3& centre, const glm::vec3& euler = {});
// A revolved profile whose axis runs along +Z from `start` (the profile's y is the distance).
ModelMesh revolveAlongZ(const std::vector<ProfilePoint>& profile, int segments, const glm::vec3& start,
                        const std::vector<int>& creases = {});
// A straight tapered tube (loft of a circle) from a to b with radii ra, rb.
ModelMesh tube(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int segments);

// A hand closed around a cylinder: axis `along` through `centre` with radius `held`; `palmSide`
// points from the cylinder to the palm. `scale` 1 is a gloved adult hand; `bony` thins it down
// to finger bones.
struct GripHand {
  glm::vec3 centre;
  glm::vec3 along{0, 1, 0};
  glm::vec3 palmSide{0, 0, -1};
  float held = 0.016f;
  float scale = 1.0f;
  float curl = 1.0f;  // 1 wraps the fingers round the held object; 0.3 a relaxed hand
  bool bony = false;
  bool mirrored = false;  // a left hand: the thumb on the other side
};
float gripHandDistance(const GripHand& h, const glm::vec3& p);
ModelMesh gripHandMesh(const GripHand& h, float cellSize);

}  // namespace model_gen
