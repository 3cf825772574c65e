// ModelMesh: the triangle soup every model part is built into before it is written as glTF.
// Positions are in the engine's left-handed space (X right, Y up, Z forward) and a triangle is
// front-facing when cross(b - a, c - a) points out of the solid, as the engine draws them; the
// glTF writer mirrors X and rewinds on the way out. Every builder (boxes, revolve, loft, the
// signed-distance mesher) appends to one of these; the checks and the review sheet read it.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace model_gen {

struct ModelMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;  // tint times baked ambient occlusion
  // Up to four bones per vertex; empty when the part is not skinned.
  std::vector<std::array<uint8_t, 4>> joints;
  std::vector<glm::vec4> weights;
  std::vector<uint32_t> indices;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }

  uint32_t addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv = {},
                     const glm::vec4& color = glm::vec4(1.0f));
  // Adds a triangle wound so that its face normal agrees with `facing` (the outward direction
  // the builder means), whatever order the corners came in.
  void addTriangleFacing(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing);
  void append(const ModelMesh& other);
  // Moves the mesh by an affine matrix; normals follow, and a mirroring matrix rewinds.
  void transform(const glm::mat4& m);
  void translate(const glm::vec3& d);
  void setColor(const glm::vec4& c);
  // Box-projected texture coordinates in metres times `scale`, picked per vertex from the axis
  // its normal leans on most: tiling maps (worn metal, wood, cloth) read evenly on any part.
  void boxProjectUvs(float scale);
  // Merges vertices closer than `epsilon` with matching normals and drops triangles that
  // collapse (repeated corner or area below kMinTriangleArea).
  void weld(float epsilon = 1e-5f);
  void dropDegenerate();
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
};

// Triangles smaller than this (square metres) count as degenerate: about a 0.05 mm sliver.
constexpr float kMinTriangleArea = 1e-9f;

float triangleArea(const ModelMesh& m, size_t triangle);
glm::vec3 faceNormal(const ModelMesh& m, size_t triangle);  // not normalised

}  // namespace model_gen
