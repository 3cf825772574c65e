// Decal: a mark on a surface — blood, bullet holes, the player's spray paint. It is a quad of
// `size` metres lying in the object's local X/Y plane, seen from the side its forward points
// away from: place it at the hit point with forward = -surface normal (Quaternion::lookRotation)
// and it sits flat on the wall, lifted a hair off it so it never flickers. Its material's
// texture gives the shape (alpha); `color` tints it. With a lifetime it fades out over the last
// `fadeTime` seconds and destroys its object. All decals of one material draw in one call.
#pragma once

#include "engine/math/vector2.h"
#include "engine/render/renderer.h"

namespace engine {

class Decal : public Renderer {
 public:
  Vector2 size{0.5f, 0.5f};
  Color color = Color::white();
  float lifetime = 0.0f;  // seconds; 0 keeps it for ever
  float fadeTime = 1.0f;

  // 1 while fully visible, down to 0 at the end of its life.
  float opacity() const;

  void awake() override;
  void update() override;
  bool worldBounds(Aabb& out) const override;
  void appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                      std::vector<uint32_t>& indices) const override;
  static constexpr const char* kTypeName = "Decal";
  static void reflect(TypeBuilder<Decal>& t);

 private:
  float age_ = 0.0f;
};

}  // namespace engine
