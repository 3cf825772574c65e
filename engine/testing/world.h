// engine::testing::World: a complete headless engine for tests. Fixed deltaTime (1/60 by
// default), seeded random numbers, class-wide state reset, a temporary preference store and data
// folder, captured log lines, every engine module installed in headless form (physics,
// animation, navigation, the recording audio device, scripted input when those modules exist).
//
//     engine::testing::World w;
//     w.loadSceneJson(R"({"objects": [ ... ]})");
//     w.stepSeconds(2.0f);
//     EXPECT_EQ(w.log().count("Scene Saved : 4"), 1);
//
// One World at a time is current; create it on the stack of a test.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::testing {

struct WorldOptions {
  float fixedDeltaTime = 1.0f / 60.0f;  // the frame time of step()
  float physicsStep = 0.02f;
  uint64_t seed = 1;
  bool echoLog = false;  // also print log lines on the console
};

class World {
 public:
  World();
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() { return *engine_; }
  LogCapture& log() { return log_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  float frameTime() const { return options_.fixedDeltaTime; }

  // Loads a scene by build index, name or file path now (awake and onEnable run).
  bool loadScene(const std::string& nameIndexOrPath);
  bool loadScene(int buildIndex);
  // Builds a fixture scene from JSON text into a fresh active scene.
  bool loadSceneJson(std::string_view json, const std::string& label = "fixture");
  GameObject* create(std::string name = "GameObject") { return engine_->createGameObject(std::move(name)); }

  void step(int frames = 1);
  void stepSeconds(float seconds);
  // Steps until `done` is true (checked after each frame) or `timeoutSeconds` of frames pass.
  bool stepUntil(const std::function<bool()>& done, float timeoutSeconds);

  GameObject* find(std::string_view nameOrPath) const { return engine_->find(nameOrPath); }

  // Registers every engine type once per process (the application does the same).
  static void registerEngineTypes();
  // Extra types (a game test's own components): called once per process per function.
  static void registerTypes(void (*registerFn)());

 private:
  WorldOptions options_;
  LogCapture log_;
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
