// SpriteRenderer: a textured quad of `size` metres at the object's position, tinted by `color`,
// drawn with its material (usually transparent or additive). Billboard modes turn it to face
// the camera: fully (glows, markers) or only around the vertical axis (upright figures).
#pragma once

#include "engine/math/vector2.h"
#include "engine/render/renderer.h"

namespace engine {

enum class BillboardMode { FaceCamera, Upright, None };

template <>
struct EnumNames<BillboardMode> {
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"FaceCamera", "Upright", "None"};
    return &n;
  }
};

class SpriteRenderer : public Renderer {
 public:
  Vector2 size{1, 1};
  Color color = Color::white();
  BillboardMode billboard = BillboardMode::FaceCamera;

  bool worldBounds(Aabb& out) const override;
  void appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                      std::vector<uint32_t>& indices) const override;
  static constexpr const char* kTypeName = "SpriteRenderer";
  static void reflect(TypeBuilder<SpriteRenderer>& t);
};

// A camera-facing quad (shared by sprites and particles).
void appendBillboard(const Vector3& center, const Vector3& right, const Vector3& up, const Color& color,
                     std::vector<Vertex>& verts, std::vector<uint32_t>& indices);

}  // namespace engine
