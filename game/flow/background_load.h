// The background load behind a loading screen, shared by LevelLoader and LoadingScr1..4: it asks
// the scene manager for the scene with `buildIndex`, shows `loadingScreen`, and once per frame
// writes the progress to the log and to the bar until the new scene replaces the current one
// (the loader, and this routine with it, go away with the old scene).
//
// The bar reads progress / 0.9 clamped to 0..1: a background load reports 0.9 once the scene is
// read and only waits to be switched in, so the bar is full at that point. Main thread only; the
// routine belongs to the loader that starts it.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

// The bar's value for an engine load progress.
float loadingBarValue(float loadProgress);

// Starts the load at once; an index outside the build list (reported by the scene manager)
// leaves the player in the current scene without a loading screen that would never end.
engine::Routine loadBehindScreen(int buildIndex, engine::Ref<engine::GameObject> loadingScreen,
                                 engine::Ref<engine::Slider> slider);
