// Primitives: the built-in meshes every scene can use without a model file, in the engine's
// usual sizes: cube 1 m, sphere 1 m across, capsule and cylinder 2 m tall and 1 m across, plane
// 10 m square facing up, quad 1 m square facing -Z (towards a camera looking forward). Each is
// made once and shared; they are also in the AssetDatabase as "builtin/cube" etc.
#pragma once

#include "engine/render/mesh.h"

#include <memory>
#include <string_view>

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Primitives {
 public:
  static std::shared_ptr<Mesh> get(PrimitiveType type);
  static std::shared_ptr<Mesh> cube() { return get(PrimitiveType::Cube); }
  static std::shared_ptr<Mesh> sphere() { return get(PrimitiveType::Sphere); }
  static std::shared_ptr<Mesh> capsule() { return get(PrimitiveType::Capsule); }
  static std::shared_ptr<Mesh> cylinder() { return get(PrimitiveType::Cylinder); }
  static std::shared_ptr<Mesh> plane() { return get(PrimitiveType::Plane); }
  static std::shared_ptr<Mesh> quad() { return get(PrimitiveType::Quad); }
  // "builtin/cube" -> the cube; nullptr for any other text.
  static std::shared_ptr<Mesh> byAssetPath(std::string_view path);
  // Puts every primitive into the AssetDatabase under its "builtin/..." path.
  static void registerAssets();

  // One face of a box: a quad centred at `center` with outward `normal`, `up` along its
  // height, half-extents `halfWidth`/`halfHeight`, UVs 0..uvScale.
  static void addFace(Mesh& mesh, const Vector3& center, const Vector3& normal, const Vector3& up,
                      float halfWidth, float halfHeight, Vector2 uvScale = {1, 1},
                      const Color& color = Color::white());
};

}  // namespace engine
