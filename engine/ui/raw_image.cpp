/*
 * Draws a texture over its rect, either as a plain rectangle or as an ellipse that fills the rect,
 * and limits presses to the shape drawn. Both shapes show the same part of the texture, given by
 * uvOffset and uvSize.
 */
#include "engine/ui/raw_image.h"

#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void RawImage::reflect(TypeBuilder<RawImage>& t) {
  t.field("texture", &RawImage::texture);
  t.field("uvOffset", &RawImage::uvOffset);
  t.field("uvSize", &RawImage::uvSize);
  t.field("circular", &RawImage::circular);
}

void RawImage::populate(UiDrawList& list, const UiPlacement& p) {
  Color c = effectiveColor();
  const Rect& r = p.rect;
  if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  list.setTexture(texture.get());
  if (!circular) {
    list.addRect(p.toScreen, r, c, uvOffset, uvOffset + uvSize);
    return;
  }
  float radiusPx = std::max(r.width, r.height) * 0.5f * p.pixelsPerUnit();
  int segments = std::clamp(static_cast<int>(radiusPx * 0.5f), 24, 128);
  // Built in a buffer kept between calls: the minimap is drawn every frame.
  thread_local std::vector<Vector2> pts;
  pts.clear();
  pts.reserve(static_cast<size_t>(segments));
  Vector2 center = r.center();
  for (int i = 0; i < segments; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    pts.push_back(center + Vector2{std::cos(a) * r.width * 0.5f, std::sin(a) * r.height * 0.5f});
  }
  // The uv rect is chosen so that the element's rect maps onto uvOffset .. uvOffset + uvSize.
  float su = uvSize.x != 0.0f ? uvSize.x : 1.0f;
  float sv = uvSize.y != 0.0f ? uvSize.y : 1.0f;
  // Solves for the rect that would show the whole texture. With r.x = 0, width 100, uvOffset.x =
  // 0.25 and uvSize.x = 0.5 it starts at -50 and is 200 wide, so x = 0 reads 0.25 and x = 100
  // reads 0.75.
  Rect uvSpan{r.x - uvOffset.x / su * r.width, r.y - uvOffset.y / sv * r.height, r.width / su, r.height / sv};
  list.addConvexPolygon(p.toScreen, pts, c, uvSpan, 1.0f);
}

bool RawImage::hitTest(Vector2 local, const UiPlacement& p) const {
  const Rect& r = p.rect;
  if (!r.contains(local)) return false;
  if (!circular || r.width <= 0.0f || r.height <= 0.0f) return true;
  Vector2 d = local - r.center();
  // Dividing by the half sizes turns the ellipse into a unit circle; the test above has already
  // ruled out zero sizes.
  float nx = d.x / (r.width * 0.5f), ny = d.y / (r.height * 0.5f);
  return nx * nx + ny * ny <= 1.0f;
}

}  // namespace engine
