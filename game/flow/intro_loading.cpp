/*
 * Draws a random delay once at creation, adds up frame times against it and asks for the menu
 * scene when the sum passes it.
 */
#include "game/flow/intro_loading.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

void IntroLoading::awake() {
  // This text is separate from LevelLoader::kVersionLabel, so a version change has to touch both.
  if (engine::Text* label = versionControl.get()) label->text = "Vr. 1.0.3.0";
  // Overwrites a delay set beforehand; only the two bounds have an effect.
  delayBeforeLoading = engine::Random::range(min_Loading_value, max_Loading_value);
}

void IntroLoading::update() {
  // The sum has to exceed the delay, not just reach it: with a delay of 2 s and frames of 0.5 s,
  // the fifth frame opens the menu.
  timeElapsed += engine::Time::deltaTime();
  // One request is enough: the menu replaces this scene at the end of the frame.
  if (timeElapsed > delayBeforeLoading && !requested_) {
    requested_ = true;
    engine::SceneManager::instance().loadScene(std::string("Start"));
  }
}

void IntroLoading::reflect(engine::TypeBuilder<IntroLoading>& t) {
  t.field("delayBeforeLoading", &IntroLoading::delayBeforeLoading)
      .field("min_Loading_value", &IntroLoading::min_Loading_value)
      .field("max_Loading_value", &IntroLoading::max_Loading_value)
      .field("timeElapsed", &IntroLoading::timeElapsed)
      .field("versionControl", &IntroLoading::versionControl);
}
