// RenderQuality: what a quality level costs on the GPU. The application maps its named quality
// levels to these values and hands them to RenderSystem::setQuality(); changes apply from the
// next frame (framebuffers are remade when the scale or sample count changes).
#pragma once

namespace engine {

struct RenderQuality {
  float renderScale = 1.0f;    // 0.25..1 of the window's pixels; the image is scaled up to fit
  int msaaSamples = 4;         // 0, 2, 4 or 8 (clamped to what the driver offers)
  int particleBudget = 4000;   // live particles over all systems
  int maxLightsPerDraw = 8;    // 1..8
  float anisotropy = 4.0f;     // texture filtering; 1 = off
  bool postProcessing = true;  // tone mapping curve and vignette (off: plain gamma)

  // Ready-made levels: 0 low (phones), 1 medium, 2 high.
  static RenderQuality preset(int level) {
    RenderQuality q;
    if (level <= 0) {
      q.renderScale = 0.75f;
      q.msaaSamples = 0;
      q.particleBudget = 800;
      q.maxLightsPerDraw = 4;
      q.anisotropy = 1.0f;
    } else if (level == 1) {
      q.msaaSamples = 2;
      q.particleBudget = 2000;
      q.maxLightsPerDraw = 6;
      q.anisotropy = 2.0f;
    }
    return q;
  }
};

}  // namespace engine
