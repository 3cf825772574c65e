#include "app/run.h"

#include "engine/core/class_wide.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/scene_loader.h"
#include "engine/testing/modules.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace hollowrun {
namespace {

std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hollowrun";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "hollowrun";
  return std::filesystem::current_path() / ".hollowrun-data";
}

bool startScene(engine::Engine& engine, const std::string& scene) {
  auto& scenes = engine.scenes();
  if (scene.empty()) {
    if (scenes.sceneCountInBuildSettings() == 0) {
      engine::Log::error("The build list (assets/build.json) is empty; there is no scene to start");
      return false;
    }
    return scenes.loadSceneNow(0);
  }
  return scenes.loadSceneNow(scene);
}

int runHeadless(const Options& o, const std::filesystem::path& dataDir) {
  engine::EngineConfig config;
  config.headless = true;
  config.deterministicLoading = true;
  engine::Engine engine(config);
  engine::installSceneLoading(engine);
  engine::installHeadlessModules(engine, dataDir);
  if (!startScene(engine, o.scene)) {
    engine::uninstallHeadlessModules(engine);
    return 1;
  }
  const int frames = o.frames > 0 ? o.frames : 600;
  const int every = std::max(1, frames / 10);
  for (int i = 1; i <= frames; ++i) {
    engine.tick(o.fixedDt);
    if (o.progress && (i % every == 0 || i == frames))
      std::fprintf(stderr, "headless: frame %d/%d, scene '%s'\n", i, frames, engine.activeScene().name().c_str());
  }
  size_t objects = engine.objectCount();
  engine::uninstallHeadlessModules(engine);
  std::printf("frames=%d objects=%zu\n", frames, objects);
  return 0;
}

}  // namespace

void registerAllTypes() {
  engine::registerCoreTypes();
  engine::registerModuleTypes();
}

int run(const Options& o) {
  engine::Log::setConsoleLevel(o.logLevel);
  registerAllTypes();
  engine::ClassWideRegistry::resetAll();
  engine::Random::seed(o.seed);
  std::filesystem::path dataDir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    engine::Log::error("Cannot create the data folder {}: {}", dataDir.string(), ec.message());
    return 1;
  }
  if (!o.headless) {
    // The windowed game arrives with the window and renderer modules; until a window can be
    // opened the game runs headless.
    engine::Log::warning("No window support in this build; running headless");
  }
  return runHeadless(o, dataDir);
}

}  // namespace hollowrun
