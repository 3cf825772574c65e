// Hard-surface builders for the guns, props and armour: bevelled boxes, solids of revolution
// and lofts (a cross-section swept along a path). Each returns a closed, outward-wound mesh in
// its own frame, centred as documented, for the model recipes to place with transform().
// `detail` scales the segment counts so the level-of-detail versions reuse the same recipe.
#pragma once

#include "tools/model_gen/model_mesh.h"

#include <vector>

namespace model_gen {

// A box of the given full size with every edge chamfered by `bevel` (flat-shaded facets),
// centred on the origin.
ModelMesh bevelBox(const glm::vec3& size, float bevel);

// One point of a revolved profile: radius from the Y axis and height along it.
struct ProfilePoint {
  float radius;
  float y;
};
// Revolves the profile (bottom to top) around +Y with `segments` sides. A profile that starts
// or ends at radius 0 closes there; otherwise the ends get flat caps. Shading is smooth around
// and along the profile except at points marked in `creases` (indices into the profile).
ModelMesh revolve(const std::vector<ProfilePoint>& profile, int segments,
                  const std::vector<int>& creases = {});

// One station of a loft: where the section sits, how big it is there.
struct LoftStation {
  glm::vec3 position;
  glm::vec2 scale{1, 1};
};
// Sweeps the closed 2D section (counter-clockwise, in x = side, y = up) through the stations;
// `up` is the direction the section's y keeps facing. Ends get flat caps.
ModelMesh loft(const std::vector<glm::vec2>& section, const std::vector<LoftStation>& stations,
               const glm::vec3& up = {0, 1, 0});

// A rounded rectangle section for loft(): half sizes hx, hy, corner radius r, `perCorner` points.
std::vector<glm::vec2> roundedRect(float hx, float hy, float r, int perCorner);
std::vector<glm::vec2> circleSection(float radius, int segments);

// Transform helpers: T * R(euler degrees, applied z, x, y as the engine does) * S.
glm::mat4 placement(const glm::vec3& position, const glm::vec3& eulerDegrees = {},
                    const glm::vec3& scale = {1, 1, 1});

}  // namespace model_gen
