// Draws the demo labyrinth (assets/scenes/demo_labyrinth.json) with the real renderer into a hidden 1280x720
// window (under Xvfb with Mesa's software GL in CI) and checks the picture loosely: not blank, not uniform,
// and the regions we know (the lit floor ahead, the dark fogged end of the corridor, the amber lamps) have
// the colours they should. Also holds the frame to the draw-call budget and prints the statistics.
// HOLLOWRUN_SCREENSHOT=path saves the frame there as well.
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/io/scene_loader.h"
#include "engine/levels/maze_builder.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_renderer.h"

#include "engine/core/transform.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
  double luma() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// Mean colour of a rectangle given in fractions of the image (x0, y0 top-left).
Rgb meanColor(const std::vector<uint8_t>& px, int w, int h, double x0, double y0, double x1, double y1) {
  Rgb sum;
  int n = 0;
  for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
    for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
      ++n;
    }
  if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
  return sum;
}

class DemoRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerCoreTypes();
    registerLevelTypes();
  }
  void SetUp() override {
    window_ =
        Window::create({.width = 1280, .height = 720, .resizable = false, .hidden = true, .vsync = false});
    if (!window_) GTEST_SKIP() << "no display with OpenGL 3.3 (run under xvfb-run)";
    engine_ = std::make_unique<Engine>(EngineConfig{.headless = false});
    system_ = installRender(*engine_, *window_);
    ASSERT_NE(system_, nullptr);
    ASSERT_TRUE(system_->ready());
    system_->setSwapEachFrame(false);
    installPhysics(*engine_);  // the labyrinth's colliders have a world to join
    installSceneLoading(*engine_);
    ASSERT_TRUE(engine_->scenes().loadSceneNow("scenes/demo_labyrinth.json"));
    camera_ = Camera::main();
  }
  void TearDown() override {
    engine_.reset();
    window_.reset();
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  RenderSystem* system_ = nullptr;
  Camera* camera_ = nullptr;  // the demo's, at the player start looking down the main corridor
};

TEST_F(DemoRender, TheLabyrinthLooksLitFoggedAndTexturedWithinTheDrawCallBudget) {
  ASSERT_NE(camera_, nullptr);
  // Let particles, the tracer and the dust run for a second of game time; the second half of
  // the frames (textures uploaded, batches built) gives the steady frame time that is printed.
  const int frames = 60;
  for (int i = 0; i < frames / 2; ++i) engine_->tick(1.0f / 60.0f);
  glFinish();
  system_->resetAverage();
  auto start = std::chrono::steady_clock::now();
  for (int i = frames / 2; i < frames; ++i) engine_->tick(1.0f / 60.0f);
  glFinish();
  double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      (frames / 2);

  int w = 0, h = 0;
  std::vector<uint8_t> px = system_->capture(w, h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  ASSERT_EQ(px.size(), static_cast<size_t>(w) * h * 4);

  const RenderStats& s = system_->stats();
  std::printf(
      "demo labyrinth 1280x720: draw_calls=%d triangles=%lld frame_ms=%.2f (render CPU average %.2f ms "
      "over %d frames; whole frame with GL finished %.2f ms) static_batches=%d visible=%d culled=%d\n",
      s.drawCalls, static_cast<long long>(s.triangles), s.frameMs, system_->average().frameMs,
      system_->average().frames, wallMs, s.staticBatches, s.visibleRenderers, s.culledRenderers);
  EXPECT_LE(s.drawCalls, 150);
  EXPECT_GT(s.drawCalls, 5);
  EXPECT_GT(s.culledRenderers, 0) << "parts of the labyrinth behind the walls should be culled";

  if (const char* out = std::getenv("HOLLOWRUN_SCREENSHOT")) {
    EXPECT_TRUE(system_->saveScreenshot(out));
  }
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "hollowrun_demo_render_test.png";
  ASSERT_TRUE(system_->saveScreenshot(shot.string()));
  int fw = 0, fh = 0, ch = 0;
  unsigned char* file = stbi_load(shot.string().c_str(), &fw, &fh, &ch, 4);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fw, 1280);
  EXPECT_EQ(fh, 720);
  stbi_image_free(file);
  std::filesystem::remove(shot);

  // Not blank and not uniform.
  double minL = 255, maxL = 0, mean = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    double l = 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
    minL = std::min(minL, l);
    maxL = std::max(maxL, l);
    mean += l;
  }
  mean /= static_cast<double>(px.size() / 4);
  EXPECT_GT(maxL - minL, 120.0);
  EXPECT_GT(mean, 12.0) << "the frame is nearly black";
  EXPECT_LT(mean, 160.0) << "the frame is washed out";

  // The vanishing point of the corridor is far and fogged: darker than the walls beside us.
  Rgb far = meanColor(px, w, h, 0.47, 0.40, 0.53, 0.50);
  Rgb nearWall = meanColor(px, w, h, 0.02, 0.35, 0.12, 0.65);
  EXPECT_LT(far.luma(), nearWall.luma() + 10.0);
  // The floor in front of us is lit by the amber lamps: warm (red above blue) and visible.
  Rgb floor = meanColor(px, w, h, 0.35, 0.85, 0.65, 0.98);
  EXPECT_GT(floor.luma(), 20.0);
  EXPECT_GT(floor.r, floor.b);
  // The upper part of the frame holds the lamp fixtures and their glow: something bright and warm.
  double brightWarm = 0;
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      if (p[0] > 200 && p[0] > p[2] + 40) ++brightWarm;
    }
  EXPECT_GT(brightWarm, 50.0) << "no lamp glow in the upper half";
}

TEST_F(DemoRender, LowerQualityDrawsFewerPixelsButTheSameScene) {
  system_->setQuality(RenderQuality::preset(0));
  engine_->tick(1.0f / 60.0f);
  int w = 0, h = 0;
  std::vector<uint8_t> px = system_->capture(w, h);
  ASSERT_EQ(w, 1280);
  // The picture is scaled back up to the window and still shows the corridor.
  Rgb floor = meanColor(px, w, h, 0.35, 0.85, 0.65, 0.98);
  EXPECT_GT(floor.luma(), 15.0);
  EXPECT_LE(system_->stats().drawCalls, 150);
  std::printf("low quality: draw_calls=%d triangles=%lld frame_ms=%.2f\n", system_->stats().drawCalls,
              static_cast<long long>(system_->stats().triangles), system_->stats().frameMs);
}

TEST_F(DemoRender, ACameraWithAViewportRectDrawsOnlyItsCornerAndOnTop) {
  GameObject* obj = engine_->createGameObject("Corner Camera");
  auto* corner = obj->addComponent<Camera>();
  corner->rect = {0.75f, 0.75f, 0.25f, 0.25f};  // top-right quarter
  corner->depth = 10;                           // after the main camera
  corner->cullingMask = 0;                      // draws nothing but its clear colour
  corner->backgroundColor = {0.1f, 0.9f, 0.2f, 1};
  engine_->tick(1.0f / 60.0f);
  int w = 0, h = 0;
  std::vector<uint8_t> px = system_->capture(w, h);
  Rgb inside = meanColor(px, w, h, 0.80, 0.05, 0.98, 0.20);  // image rows start at the top
  EXPECT_GT(inside.g, 150.0);
  EXPECT_GT(inside.g, inside.r + 80.0);
  Rgb outside = meanColor(px, w, h, 0.80, 0.40, 0.98, 0.55);
  EXPECT_LT(outside.g, inside.g - 80.0) << "the main camera's picture is untouched below the corner";
}

TEST_F(DemoRender, AMapCameraDrawsTheLabyrinthFromAboveIntoItsTexture) {
  // The minimap: an orthographic camera over the maze, drawing into a render texture.
  GameObject* mapObj = engine_->createGameObject("Map Camera");
  mapObj->transform().setPosition({30, 40, 30});
  mapObj->transform().setEulerAngles({90, 0, 0});
  auto* map = mapObj->addComponent<Camera>();
  map->orthographic = true;
  map->orthographicSize = 31;
  map->farClipPlane = 100;
  map->fog = false;
  map->targetTexture = std::make_shared<RenderTexture>(128, 128);
  engine_->tick(1.0f / 60.0f);
  unsigned id = map->targetTexture->gpu().id;
  ASSERT_NE(id, 0u);
  std::vector<uint8_t> px(128 * 128 * 4);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // Looking down, the ceiling shows its back and is culled: wall tops and floors alternate.
  double minL = 255, maxL = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    double l = 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
    minL = std::min(minL, l);
    maxL = std::max(maxL, l);
  }
  EXPECT_GT(maxL - minL, 40.0);
  EXPECT_GT(maxL, 30.0);
  // The screen camera still draws as before.
  int w = 0, h = 0;
  std::vector<uint8_t> screen = system_->capture(w, h);
  EXPECT_GT(meanColor(screen, w, h, 0.35, 0.85, 0.65, 0.98).luma(), 20.0);
}

}  // namespace
}  // namespace engine
