// IntroLoading: the intro scene's clock. It writes the version label, waits a random moment
// between min_Loading_value and max_Loading_value seconds (both ends possible), then opens the
// main menu scene "Start" directly, without a loading screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class IntroLoading : public engine::Behaviour {
 public:
  float delayBeforeLoading = 0.0f;
  float min_Loading_value = 1.5f;
  float max_Loading_value = 3.0f;
  float timeElapsed = 0.0f;
  engine::Ref<engine::Text> versionControl;

  void awake() override;
  void update() override;
  static constexpr const char* kTypeName = "IntroLoading";
  static void reflect(engine::TypeBuilder<IntroLoading>& t);

 private:
  bool requested_ = false;
};
