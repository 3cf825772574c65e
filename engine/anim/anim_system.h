// AnimSystem: the animation module's hook into the frame. Every Animator that is active and
// enabled is listed here (it joins in onEnable and leaves in onDisable); in the frame's
// animation step (after update(), routines and invokes, before lateUpdate) animate() advances
// them in the order they were enabled, each with the scaled frame time or, for
// AnimatorUpdateMode::UnscaledTime, the real frame time.
//
// installAnim(engine) adds the system to an engine (the application and every test world do it
// once); registerAnimTypes() registers the Animator component with the reflection registry and
// the clip and controller loaders with the AssetDatabase. Main thread only.
#pragma once

#include "engine/core/engine_system.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class Engine;

class AnimSystem : public EngineSystem {
 public:
  void animate(float dt) override;
  // Animators that will be advanced in the next step.
  size_t animatorCount() const;

 private:
  friend class Animator;
  void add(Animator& a);
  void remove(Animator& a);
  void compact();

  std::vector<Animator*> animators_;  // enable order; null where one left during a step
  bool iterating_ = false;
  bool holes_ = false;
};

void installAnim(Engine& engine);
void registerAnimTypes();

}  // namespace engine
