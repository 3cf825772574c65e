// EngineSystem: a module's hook into the frame (physics, animation, navigation, audio,
// rendering, input). The core knows no module; each module adds its system to the Engine, and
// the Engine calls every system at its fixed place in the frame order (engine/core/README.md).
// Systems are called in the order they were added.
#pragma once

#include "engine/core/fwd.h"

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void beginFrame() {}           // step 1: latch input
  virtual void physicsStep(float dt) {}  // step 4: after fixedUpdate; step and send contacts
  virtual void animate(float dt) {}      // step 7: animators
  virtual void navigate(float dt) {}     // step 7: navigation agents, after animators
  virtual void endFrame() {}             // step 10: audio and rendering
  virtual void sceneUnloading(Scene& scene) {}
  virtual void sceneLoaded(Scene& scene) {}
};

}  // namespace engine
