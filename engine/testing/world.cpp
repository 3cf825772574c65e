/*
 * Gives a test its own headless engine: the constructor registers types, makes a temporary data
 * folder, creates and seeds the engine and installs the modules, and the destructor undoes this in
 * reverse. Scenes come from the scene manager or from JSON text, and time moves only through
 * tick() calls of one fixed length.
 */
#include "engine/testing/world.h"

#include "engine/core/class_wide.h"
#include "engine/core/core_types.h"
#include "engine/core/random.h"
#include "engine/io/scene_loader.h"
#include "engine/runtime/modules.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace engine::testing {

void World::registerEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerCoreTypes();
  registerModuleTypes();
}

// The set is keyed by function address, so several test worlds can pass the same function and it
// still runs once.
void World::registerTypes(void (*registerFn)()) {
  static std::set<void (*)()> done;
  if (done.insert(registerFn).second) registerFn();
}

World::World() : World(WorldOptions{}) {}

World::World(WorldOptions options) : options_(options) {
  Log::setConsoleEnabled(options_.echoLog);
  registerEngineTypes();

  std::string tmpl = (std::filesystem::temp_directory_path() / "hollowrun-test-XXXXXX").string();
  // mkdtemp() writes the final name into tmpl itself. On failure dataDir_ stays empty, which the
  // destructor checks before deleting.
  if (char* made = mkdtemp(tmpl.data())) dataDir_ = made;

  EngineConfig config;
  config.headless = true;
  // Two different steps: this is the physics step (0.02 by default), while options_.fixedDeltaTime
  // is the frame time given to tick().
  config.fixedDeltaTime = options_.physicsStep;
  config.deterministicLoading = true;
  engine_ = std::make_unique<Engine>(config);
  // With the new engine current: its generator, its (empty) warn-once keys.
  ClassWideRegistry::resetAll();
  Random::seed(options_.seed);
  installSceneLoading(*engine_);
  installHeadlessModules(*engine_, dataDir_);
}

World::~World() {
  uninstallHeadlessModules(*engine_);
  // The engine goes before the folder, so nothing it owns still uses files there.
  engine_.reset();
  std::error_code ec;
  if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  Log::setConsoleEnabled(true);
}

bool World::loadScene(const std::string& nameIndexOrPath) {
  return engine_->scenes().loadSceneNow(nameIndexOrPath);
}

bool World::loadScene(int buildIndex) { return engine_->scenes().loadSceneNow(buildIndex); }

bool World::loadSceneJson(std::string_view json, const std::string& label) {
  auto prepared = SceneLoader::prepareFromText(json, label);
  if (!prepared) return false;
  Engine* saved = Engine::current();
  Scene& scene = engine_->replaceActiveScene(label, "", -1);
  SceneLoader().build(*prepared, scene);
  std::vector<GameObject*> roots = scene.rootObjects();
  for (GameObject* go : roots) engine_->finishConstruction(*go);
  engine_->forEachSystem([&](EngineSystem& s) { s.sceneLoaded(scene); });
  (void)saved;
  return true;
}

void World::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->tick(options_.fixedDeltaTime);
}

void World::stepSeconds(float seconds) {
  // Rounds to whole frames: 2 seconds at 1/60 is 120 frames.
  int frames = static_cast<int>(std::lround(seconds / options_.fixedDeltaTime));
  step(frames);
}

bool World::stepUntil(const std::function<bool()>& done, float timeoutSeconds) {
  int frames = static_cast<int>(std::lround(timeoutSeconds / options_.fixedDeltaTime));
  for (int i = 0; i < frames; ++i) {
    engine_->tick(options_.fixedDeltaTime);
    // Asked only after a frame, so a condition that already holds still costs one, and a timeout
    // that rounds to 0 frames returns false without asking.
    if (done()) return true;
  }
  return false;
}

}  // namespace engine::testing
