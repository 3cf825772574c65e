// A headless engine with only the input system installed, the screen at 1280×720 and the
// application in headless mode: the common ground of the input tests.
#pragma once

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"

#include <string>

namespace engine::test {

inline InputConfig inputConfig(bool mobile, std::string recordPath = {}, std::string replayPath = {}) {
  InputConfig c;
  c.mobile = mobile;
  c.recordPath = std::move(recordPath);
  c.replayPath = std::move(replayPath);
  return c;
}

// The engine's screen and application settings for an input test (made after the engine, so
// they are that engine's).
struct PlatformSetup {
  explicit PlatformSetup(bool mobile) {
    Screen::resetHeadless(1280, 720);
    ApplicationConfig app;
    app.headless = true;
    app.mobile = mobile;
    Application::configure(app);
  }
};

class InputWorld {
 public:
  explicit InputWorld(InputConfig config = inputConfig(false))
      : engine_(EngineConfig{.headless = true}),
        platform_(config.mobile.value_or(false)),
        input_(installInput(engine_, std::move(config))) {}

  void step(float dt = 0.1f) { engine_.tick(dt); }
  InputSystem& input() { return input_; }
  Engine& engine() { return engine_; }

 private:
  Engine engine_;
  PlatformSetup platform_;
  InputSystem& input_;
};

}  // namespace engine::test
