// A steady windowed frame of the first level makes no heap allocation of the engine's own. The
// game's windowed set-up is rebuilt here as app/run.cpp makes it (window, renderer, the
// interface's GL pass, the F1 inspector, the real sound device on OpenAL's null output) and the
// same loop (event pump, fixed-step tick, buffer swap) runs under Xvfb. What the GL driver and
// the window system allocate inside our calls (Mesa, libGL, epoxy, X11, SDL) is theirs: the
// counter tells the two apart by the first frame outside the C and C++ runtimes, and only the
// engine's own allocations must be zero. Both figures are printed.
//
// As in the headless test, the enemies hold their fire: a shot makes objects.
#include "app/window_screen.h"
#include "engine/core/class_wide.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_events.h"
#include "engine/inspector/inspector_overlay.h"
#include "engine/io/scene_loader.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/platform/application.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/runtime/modules.h"
#include "engine/testing/allocation_counter.h"
#include "engine/ui/ui_gl_renderer.h"
#include "game/enemies/enemy_ai.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using engine::testing::AllocationCounter;
using engine::testing::AllocationOwner;

namespace {

// Software GL under Xvfb draws a frame of the level in about 0.1 s: a small window and a short
// run keep the test to seconds.
constexpr int kSettleFrames = 60;
constexpr int kCountedFrames = 120;
constexpr float kFrameTime = 1.0f / 60.0f;

void registerTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::registerCoreTypes();
  engine::registerModuleTypes();
  registerGameTypes();
}

}  // namespace

TEST(WindowedFrameAllocations, AWindowedFrameOfTheFirstLevelMakesNoAllocationOfOurOwn) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  engine::WindowConfig wc;
  wc.width = 320;
  wc.height = 200;
  wc.fullscreen = false;
  wc.vsync = false;
  auto window = engine::Window::create(wc);
  if (!window) GTEST_SKIP() << "no display (run under xvfb-run)";
  hollowrun::WindowScreen screen(*window);

  registerTypes();
  engine::ClassWideRegistry::resetAll();
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "hollowrun-windowed-alloc";
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  {
    engine::EngineConfig config;
    config.headless = false;
    engine::Engine engine(config);
    engine::Random::seed(1);
    engine::Screen::setBackend(&screen);
    engine::installSceneLoading(engine);
    engine::ModuleOptions modules;
    modules.headless = false;
    modules.dataDir = dataDir;
    modules.window = window.get();
    engine::installModules(engine, modules);
    // The level's navmesh is baked while it loads, as in a headless run: the game bakes in the
    // background, and the frame that takes the finished bake is slow under software GL.
    engine.system<engine::NavMeshSystem>()->setBakeMode(engine::NavBakeMode::Synchronous);
    auto* input = engine.system<engine::InputSystem>();
    auto* render = engine.system<engine::RenderSystem>();
    ASSERT_NE(render, nullptr);
    engine::installUiOverlay(engine, *render);
    engine::installInspectorOverlay(engine, *render, *window);

    ASSERT_TRUE(engine.scenes().loadSceneNow(2));

    ASSERT_EQ(engine.activeScene().name(), "Level1");
    for (EnemyAI* e : engine.findObjectsOfType<EnemyAI>()) e->alreadyAttacked = true;

    // The application's frame: the event pump, then one fixed step (which draws and swaps).
    auto frame = [&] {
      window->pollEvents([&](const SDL_Event& e) {
        if (engine::inspectorHandleEvent(e)) return;
        if (auto ev = engine::toInputEvent(e); ev && input) input->handleEvent(*ev);
      });
      engine.tick(kFrameTime);
    };
    for (int i = 0; i < kSettleFrames; ++i) frame();

    AllocationCounter counter;
    counter.start();
    for (int i = 0; i < kCountedFrames; ++i) frame();
    counter.stop();

    EXPECT_EQ(engine.activeScene().name(), "Level1") << "the level did not stay steady";
    std::printf(
        "allocations over %d steady windowed frames: ours %llu (%.2f per frame), GL driver and window "
        "system %llu (%.2f per frame)\n",
        kCountedFrames, static_cast<unsigned long long>(counter.count(AllocationOwner::Ours)),
        counter.count(AllocationOwner::Ours) / double(kCountedFrames),
        static_cast<unsigned long long>(counter.count(AllocationOwner::Platform)),
        counter.count(AllocationOwner::Platform) / double(kCountedFrames));
    if (std::getenv("HOLLOWRUN_ALLOC_PLATFORM_REPORT"))
      std::fputs(counter.report(AllocationOwner::Platform, 6).c_str(), stdout);
    EXPECT_EQ(counter.count(AllocationOwner::Ours), 0u) << counter.report(AllocationOwner::Ours, 60);

    engine::Application::finishLaunches();
    engine::uninstallModules(engine);
    engine::Screen::setBackend(nullptr);
  }
}
