// RenderStats: what the last frame cost — draw calls, triangles, objects drawn and culled, and
// the CPU time of the render in milliseconds — plus averages since the last reset, which the
// game prints with --stats. Filled by the renderer; read by anyone.
#pragma once

#include <cstdint>

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int staticBatches = 0;
  int lights = 0;
  double frameMs = 0.0;  // CPU time of building and submitting the frame (and the swap wait)
};

struct RenderStatsAverage {
  int frames = 0;
  double drawCalls = 0;
  double triangles = 0;
  double frameMs = 0;

  void add(const RenderStats& s) {
    ++frames;
    drawCalls += (s.drawCalls - drawCalls) / frames;
    triangles += (static_cast<double>(s.triangles) - triangles) / frames;
    frameMs += (s.frameMs - frameMs) / frames;
  }
};

}  // namespace engine
