// Image: a coloured rectangle on a canvas — plain, textured with a sprite, with rounded
// corners, or filled part-way as a bar or a radial timer (fillAmount 0..1). Health bars,
// panels, buttons, the blood overlay (only its alpha changes) and the hit flash (enabled for a
// moment) are Images. Loaded from scenes: "sprite" is a texture path under assets/.
#pragma once

#include "engine/ui/graphic.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

class Texture;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
  static const std::vector<std::string>* names();
};
template <>
struct EnumNames<FillMethod> {
  static const std::vector<std::string>* names();
};

class Image : public Graphic {
 public:
  std::shared_ptr<Texture> sprite;  // empty: plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  float cornerRadius = 0.0f;    // canvas units; half the short side gives a pill or a circle
  bool preserveAspect = false;  // keep the sprite's aspect inside the rect

  static constexpr const char* kTypeName = "Image";
  static void reflect(TypeBuilder<Image>& t);
  void populate(UiDrawList& list, const UiPlacement& p) override;
  bool hitTest(Vector2 local, const UiPlacement& p) const override;

  // The rect the sprite covers (the element's rect, shrunk when preserveAspect).
  Rect drawRect(const Rect& r) const;
};

// Convex outline of `r` with rounded corners (counter-clockwise); `segments` per corner.
std::vector<Vector2> roundedRectOutline(const Rect& r, float radius, int segments);
void roundedRectOutline(const Rect& r, float radius, int segments, std::vector<Vector2>& out);
// Keeps the part of a convex polygon where dot(normal, p) <= offset.
std::vector<Vector2> clipPolygon(std::span<const Vector2> poly, Vector2 normal, float offset);
// The same into `out` (its memory reused; `out` must not be `poly`'s storage).
void clipPolygon(std::span<const Vector2> poly, Vector2 normal, float offset, std::vector<Vector2>& out);

}  // namespace engine
