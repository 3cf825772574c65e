// UiDrawList: one canvas's frame of user interface as triangles, built on the CPU. Vertices
// carry a screen position in pixels (origin bottom-left), a texture coordinate and a colour
// (RGBA8, straight alpha); commands split the index list where the texture changes, so a
// canvas usually draws in a handful of calls. Graphics append to it in hierarchy order while
// the canvas builds it; the GL renderer (ui_gl_renderer.h) or a test reads it. Texture pointers
// are valid for the frame that built the list. Untextured shapes (setTexture(nullptr)) sample
// the white corner of the glyph atlas, so plain panels and text share draw calls.
#pragma once

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture;

struct UiVertex {
  Vector2 position;  // pixels, origin bottom-left
  Vector2 uv;
  uint32_t color = 0xffffffffu;  // r in the low byte
};

struct UiDrawCommand {
  const Texture* texture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

uint32_t packColor(const Color& c);
Color unpackColor(uint32_t packed);

class UiDrawList {
 public:
  UiDrawList() { setTexture(nullptr); }
  void clear();
  // Later triangles sample `texture` (nullptr: plain colour).
  void setTexture(const Texture* texture);
  // The texture untextured shapes are drawn with (the glyph atlas).
  static const Texture* whiteTexture();
  uint32_t addVertex(Vector2 position, Vector2 uv, uint32_t color);
  void addTriangle(uint32_t i0, uint32_t i1, uint32_t i2);
  // A quad in local space mapped to the screen by `m`; uv of the lower-left and upper-right.
  void addRect(const UiMatrix& m, const Rect& r, const Color& color, Vector2 uv0 = {0, 0},
               Vector2 uv1 = {1, 1});
  // A convex polygon in local space (points counter-clockwise) with uvs from `uvRect`
  // (the local rect the texture spans). `featherPixels` > 0 adds an outer ring fading to
  // transparent, which smooths the edges of round shapes.
  void addConvexPolygon(const UiMatrix& m, std::span<const Vector2> points, const Color& color,
                        const Rect& uvRect, float featherPixels = 0.0f);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }
  bool empty() const { return indices_.empty(); }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
  std::vector<Vector2> screen_;  // addConvexPolygon's points on screen, kept between calls
  const Texture* texture_ = nullptr;
  bool plain_ = true;
  Vector2 whiteUv_;
};

}  // namespace engine
