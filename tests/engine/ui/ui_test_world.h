// A headless world with input and the user interface installed, a 1920×1080 screen, and a
// probe component whose operations record how the interface called them.
#pragma once

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/cursor.h"
#include "engine/platform/screen.h"
#include "engine/testing/world.h"
#include "engine/ui/ui_system.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::uitest {

class CallProbe : public Behaviour {
 public:
  std::vector<std::string> calls;
  void LoadLevel(int level) { calls.push_back("LoadLevel " + std::to_string(level)); }
  void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
  void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
  void Say(std::string s) { calls.push_back("Say " + std::move(s)); }
  void Ping() { calls.push_back("Ping"); }
  static constexpr const char* kTypeName = "CallProbe";
  static void reflect(TypeBuilder<CallProbe>& t) {
    t.op("LoadLevel", &CallProbe::LoadLevel);
    t.op("SetVolume", &CallProbe::SetVolume);
    t.op("SetFlag", &CallProbe::SetFlag);
    t.op("Say", &CallProbe::Say);
    t.op("Ping", &CallProbe::Ping);
  }
};

inline void registerTestTypes() {
  registerUiTypes();
  TypeRegistry::instance().add<CallProbe, Behaviour>();
}

struct UiWorld {
  explicit UiWorld(bool mobile = false, int width = 1920, int height = 1080) {
    Screen::resetHeadless(width, height);  // the world's own screen: its size for this test
    testing::World::registerTypes(&registerTestTypes);
    Engine& e = world.engine();
    input = e.system<InputSystem>();
    InputConfig config;
    config.mobile = mobile;
    if (!input) input = &installInput(e, config);
    ui = e.system<UiSystem>();
    if (!ui) ui = &installUi(e);
    ui->setMobile(mobile);
  }

  // Mouse press and release at a pixel (origin bottom-left), one frame each.
  void clickAt(Vector2 p) {
    input->setMousePosition(p);
    input->holdMouse(MouseButton::Left);
    world.step();
    input->releaseMouse(MouseButton::Left);
    world.step();
  }

  testing::World world;
  InputSystem* input = nullptr;
  UiSystem* ui = nullptr;
};

}  // namespace engine::uitest
