/*
 * Draws and presents each frame through a SceneRenderer that it owns, and reads frames back for
 * screenshots. endFrame and capture share drawFrame, which renders the cameras and then runs the
 * overlays on the window's framebuffer; only endFrame swaps and feeds the averages. Both draw
 * nothing when the renderer failed to start. installRender creates the system once per engine.
 */
#include "engine/render/render_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <chrono>

namespace engine {

RenderSystem::RenderSystem(Window& window) : window_(window) {
  renderer_ = std::make_unique<SceneRenderer>();
  ready_ = renderer_->init();
  if (!ready_) Log::error("The renderer could not start; frames will not be drawn");
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::drawFrame() {
  int w = window_.width(), h = window_.height();
  Camera::setScreenSize(w, h);
  renderer_->render(w, h);
  for (auto& [id, overlay] : overlays_) {
    // Rebound for each overlay, since the scene or an earlier overlay may leave another
    // framebuffer or viewport set.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    overlay(w, h);
  }
}

void RenderSystem::endFrame() {
  if (!ready_) return;
  auto t0 = std::chrono::steady_clock::now();
  drawFrame();
  if (swapEachFrame_) window_.swap();
  // A copy, so the time with overlays and swap enters the average only; stats() keeps the
  // renderer's own shorter time.
  RenderStats s = renderer_->stats();
  s.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  average_.add(s);
}

std::vector<uint8_t> RenderSystem::capture(int& width, int& height) {
  width = window_.width();
  height = window_.height();
  std::vector<uint8_t> px;
  if (!ready_) return px;
  drawFrame();
  glFinish();
  px.resize(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's rows start at the bottom; image files start at the top.
  size_t row = static_cast<size_t>(width) * 4;
  // Stops at the middle: with height 5, rows 0 and 1 trade places with 4 and 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(px.begin() + y * row, px.begin() + (y + 1) * row, px.begin() + (height - 1 - y) * row);
  // Blending can leave any alpha in the back buffer, and a PNG would show it as see-through.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

bool RenderSystem::saveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> px = capture(w, h);
  if (px.empty()) {
    Log::error("No screenshot saved to {}: the renderer is not running", path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    Log::error("Could not write the screenshot {}", path);
    return false;
  }
  Log::info("Screenshot saved to {} ({}x{})", path, w, h);
  return true;
}

void RenderSystem::setQuality(const RenderQuality& q) { renderer_->setQuality(q); }
const RenderQuality& RenderSystem::quality() const { return renderer_->quality(); }
const RenderStats& RenderSystem::stats() const { return renderer_->stats(); }

int RenderSystem::addOverlay(Overlay overlay) {
  // Ids count up from 1 and are not reused, so a stale id removes nothing.
  overlays_.emplace_back(nextOverlay_, std::move(overlay));
  return nextOverlay_++;
}

void RenderSystem::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

RenderSystem* installRender(Engine& engine, Window& window) {
  if (engine.headless()) {
    Log::warning("installRender called on a headless engine: nothing will be drawn");
    return nullptr;
  }
  // A second call returns the first system, and its window argument goes unused.
  if (auto* existing = engine.system<RenderSystem>()) return existing;
  registerRenderTypes();
  return &engine.addSystem<RenderSystem>(window);
}

}  // namespace engine
