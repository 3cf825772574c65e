// Signed-distance modelling for the organic parts (skulls, ribs, hands, helmets): a few
// distance primitives and blends, and a marching-cubes mesher that turns a field into a welded,
// outward-wound mesh with normals from the field's gradient (so the shading is smooth without
// any averaging pass). Negative distance is inside.
//
// The mesher does not carry the classic 256-row triangle table: each cube case's polygons are
// derived once from its six faces (a face with two inside corners on one diagonal keeps them
// apart), which gives the same watertight surface, and each polygon is fanned from the corner
// that gives the best-shaped triangles, then oriented by the gradient.
#pragma once

#include "tools/model_gen/model_mesh.h"

#include <functional>

namespace model_gen {

using Sdf = std::function<float(const glm::vec3&)>;

float sdSphere(const glm::vec3& p, const glm::vec3& c, float r);
float sdEllipsoid(const glm::vec3& p, const glm::vec3& c, const glm::vec3& radii);
float sdCapsule(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float ra, float rb);
float sdRoundBox(const glm::vec3& p, const glm::vec3& c, const glm::vec3& halfSize, float r);
// A torus around the Y axis through c (ring radius R, tube radius r).
float sdTorus(const glm::vec3& p, const glm::vec3& c, float R, float r);
// Polynomial smooth minimum: blends two shapes over a width k (metres).
float smoothUnion(float a, float b, float k);
float smoothSubtract(float from, float cut, float k);

struct MeshSdfOptions {
  glm::vec3 boundsMin;
  glm::vec3 boundsMax;
  float cellSize = 0.01f;  // metres; halve it for four times the triangles
};

// Meshes the zero surface of `field` inside the bounds (the bounds should enclose the shape
// with a cell to spare, or the surface is left open where it leaves them).
ModelMesh meshSdf(const Sdf& field, const MeshSdfOptions& options);

}  // namespace model_gen
