// UiGlRenderer: draws canvases' UiDrawLists into the current GL framebuffer in one batched pass
// over the 3D view (OpenGL 3.3 core; the shaders are written so they also build as GLSL ES
// 3.00 for phones). Blending is straight alpha, depth and culling are off; textures are uploaded
// through the render module's GpuResources (the glyph atlas re-uploads when it changes, a
// camera's RenderTexture is sampled as it is). UI colours are display colours, so sRGB textures
// are re-encoded after sampling.
//
// installUiOverlay hooks it into the RenderSystem's overlays, which run at the end of every
// frame after the cameras. Create and use on the thread of the GL context; needs a current
// context.
#pragma once

#include "engine/ui/ui_draw_list.h"

#include <cstdint>
#include <vector>

namespace engine {

class Engine;
class GpuResources;
class RenderSystem;

class UiGlRenderer {
 public:
  UiGlRenderer();
  ~UiGlRenderer();
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  // Builds the shader and buffers; false (and an error in the log) when GL refuses.
  bool init();
  // Draws `lists` in order into a framebuffer of width×height pixels.
  void draw(const std::vector<UiDrawList>& lists, int width, int height, GpuResources& gpu);
  // Calls the last frame made (for statistics).
  int lastDrawCalls() const { return drawCalls_; }

 private:
  uint32_t program_ = 0;
  uint32_t vao_ = 0;
  uint32_t vbo_ = 0;
  uint32_t ebo_ = 0;
  int uViewport_ = -1;
  int uTexture_ = -1;
  int uSrgb_ = -1;
  int drawCalls_ = 0;
  bool ready_ = false;
};

// Draws the engine's canvases after the 3D view on every frame of `render`. Returns the
// overlay id (RenderSystem::removeOverlay), or 0 when there is no UiSystem.
int installUiOverlay(Engine& engine, RenderSystem& render);

}  // namespace engine
