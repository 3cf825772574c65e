// RawImage: any texture drawn into a rectangle with a chosen part of it (uvOffset, uvSize) —
// the minimap's render target, a photo, a preview. `circular` draws it as the ellipse inside
// the rectangle, which is how the HUD's round minimap is cut. Set the texture from code with
// setTexture (a camera's RenderTexture) or in the scene as a texture path.
#pragma once

#include "engine/ui/graphic.h"

#include <memory>

namespace engine {

class Texture;

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Vector2 uvOffset{0.0f, 0.0f};
  Vector2 uvSize{1.0f, 1.0f};
  bool circular = false;

  static constexpr const char* kTypeName = "RawImage";
  static void reflect(TypeBuilder<RawImage>& t);
  void setTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
  void populate(UiDrawList& list, const UiPlacement& p) override;
  bool hitTest(Vector2 local, const UiPlacement& p) const override;
};

}  // namespace engine
