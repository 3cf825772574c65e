// A headless engine with the core and render types registered, for the render unit tests.
#pragma once

#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

class RenderTestWorld {
 public:
  RenderTestWorld() : engine(EngineConfig{.headless = true}) {
    static bool registered = [] {
      registerCoreTypes();
      registerRenderTypes();
      return true;
    }();
    (void)registered;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.tick(1.0f / 60.0f);
  }
  GameObject* create(const char* name = "GameObject") { return engine.createGameObject(name); }

  Engine engine;
};

}  // namespace engine
