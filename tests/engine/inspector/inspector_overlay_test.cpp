// The F1 overlay drawn for real into a hidden window (run under xvfb-run): F1 toggles it, and
// while it shows, the frame differs from the game's frame where the panel sits.
#include "engine/inspector/inspector_overlay.h"

#include "engine/core/component.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// One field of every kind the panel draws a widget for, plus read-only ones.
class PanelProbe : public Component {
 public:
  int ammo = 12;
  float speed = 2.5f;
  bool armed = true;
  std::string label = "north gate";
  Vector3 offset{1, 2, 3};
  Color tint{1, 0, 0, 1};
  Ref<GameObject> target;
  std::vector<float> weights{0.5f, 1.5f};

  static constexpr const char* kTypeName = "PanelProbe";
  static void reflect(TypeBuilder<PanelProbe>& t) {
    t.field("ammo", &PanelProbe::ammo);
    t.field("speed", &PanelProbe::speed);
    t.field("armed", &PanelProbe::armed);
    t.field("label", &PanelProbe::label);
    t.field("offset", &PanelProbe::offset);
    t.field("tint", &PanelProbe::tint);
    t.field("target", &PanelProbe::target);
    t.field("weights", &PanelProbe::weights);
  }
};

SDL_Event keyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

// Counts the pixels that differ between two PNG files of the same size; -1 when one is missing.
long differingPixels(const std::string& a, const std::string& b) {
  int wa = 0, ha = 0, wb = 0, hb = 0, n = 0;
  unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &n, 3);
  unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &n, 3);
  long diff = -1;
  if (pa && pb && wa == wb && ha == hb) {
    diff = 0;
    for (long i = 0; i < static_cast<long>(wa) * ha; ++i) {
      if (pa[i * 3] != pb[i * 3] || pa[i * 3 + 1] != pb[i * 3 + 1] || pa[i * 3 + 2] != pb[i * 3 + 2]) ++diff;
    }
  }
  stbi_image_free(pa);
  stbi_image_free(pb);
  return diff;
}

TEST(InspectorOverlay, F1ShowsThePanelOverTheGameAndHidesItAgain) {
  auto window = Window::create(
      {.width = kWidth, .height = kHeight, .resizable = false, .hidden = true, .vsync = false});
  ASSERT_TRUE(window) << "no GL window (run under xvfb-run)";
  registerCoreTypes();
  TypeRegistry::instance().add<PanelProbe, Component>();
  {
    Engine engine(EngineConfig{.headless = false});
    GameObject* level = engine.createGameObject("Level");
    level->addComponent<PanelProbe>()->target = level;
    engine.createGameObject("Door")->setActive(false);
    RenderSystem* render = installRender(engine, *window);
    ASSERT_NE(render, nullptr);
    ASSERT_TRUE(installInspectorOverlay(engine, *render, *window));
    EXPECT_FALSE(installInspectorOverlay(engine, *render, *window));  // one per process

    const auto dir = std::filesystem::temp_directory_path();
    const std::string hidden = (dir / "hollowrun_inspector_hidden.png").string();
    const std::string shown = (dir / "hollowrun_inspector_shown.png").string();

    // Hidden, the game keeps its keys.
    EXPECT_FALSE(inspectorVisible());
    EXPECT_FALSE(inspectorHandleEvent(keyDown(SDLK_w)));
    for (int i = 0; i < 3; ++i) engine.tick(1.0f / 60);
    ASSERT_TRUE(render->saveScreenshot(hidden));

    EXPECT_TRUE(inspectorHandleEvent(keyDown(SDLK_F1)));
    EXPECT_TRUE(inspectorVisible());
    inspectorSelect(level);
    for (int i = 0; i < 3; ++i) engine.tick(1.0f / 60);
    ASSERT_TRUE(render->saveScreenshot(shown));
    EXPECT_GT(differingPixels(hidden, shown), 10000);

    EXPECT_TRUE(inspectorHandleEvent(keyDown(SDLK_F1)));
    EXPECT_FALSE(inspectorVisible());
  }
  // The engine took the overlay down with it.
  EXPECT_FALSE(inspectorHandleEvent(keyDown(SDLK_F1)));
  EXPECT_FALSE(inspectorVisible());
}

}  // namespace
}  // namespace engine
