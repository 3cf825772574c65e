// RenderSystem: the renderer's place in the frame. Installed by the application after the
// window opens (installRender); at the end of every frame (after audio) it draws all cameras,
// then the overlays (the UI, the inspector), then swaps. It also keeps the per-frame statistics
// and saves screenshots. Headless runs install no RenderSystem: every render component still
// works (particles simulate, trails record) but nothing is drawn.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_stats.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Window;
class SceneRenderer;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Window& window);
  ~RenderSystem() override;

  // False when the shaders could not be built (the log says why); frames are then skipped.
  bool ready() const { return ready_; }
  void endFrame() override;

  // Draws the current state and writes it to a PNG file (the window's size); false on failure.
  bool saveScreenshot(const std::string& path);
  // Draws the current state and returns its RGBA pixels, top row first.
  std::vector<uint8_t> capture(int& width, int& height);

  void setQuality(const RenderQuality& q);
  const RenderQuality& quality() const;
  const RenderStats& stats() const;
  // Averages since the last reset (the game's --stats line).
  const RenderStatsAverage& average() const { return average_; }
  void resetAverage() { average_ = {}; }

  // Overlays draw after the scene into the window's framebuffer (pixel size given), in the
  // order added. Returns an id for removeOverlay.
  using Overlay = std::function<void(int width, int height)>;
  int addOverlay(Overlay overlay);
  void removeOverlay(int id);
  // Off: endFrame draws but does not swap (tests reading pixels, custom pacing).
  void setSwapEachFrame(bool on) { swapEachFrame_ = on; }

  SceneRenderer& sceneRenderer() { return *renderer_; }

 private:
  void drawFrame();

  Window& window_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::vector<std::pair<int, Overlay>> overlays_;
  int nextOverlay_ = 1;
  bool ready_ = false;
  bool swapEachFrame_ = true;
  RenderStatsAverage average_;
};

// Adds the RenderSystem to `engine` drawing into `window`; nullptr in a headless engine.
RenderSystem* installRender(Engine& engine, Window& window);

// Registers every render component type with the reflection registry and the asset loaders
// (materials, textures, glTF meshes, render textures, the built-in meshes). Safe to call twice.
void registerRenderTypes();

}  // namespace engine
