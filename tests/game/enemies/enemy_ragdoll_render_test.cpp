// Draws a melee enemy shot dead — slumped in its ragdoll, its blood decal on the floor under
// it — with the real renderer into a hidden window (Xvfb with Mesa's software GL in CI), and
// checks the picture loosely: the floor around the body carries the decal's dark red.
// HOLLOWRUN_SCREENSHOT=path saves the frame there as well.
#include "engine/core/class_wide.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/io/scene_loader.h"
#include "engine/platform/window.h"
#include "engine/render/decal.h"
#include "engine/render/render_system.h"
#include "engine/runtime/modules.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_types.h"
#include "game/enemies/hitbox.h"
#include "game/game_types.h"
#include "game/shop/shop_types.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kScene = R"({ "objects": [
  { "name": "RenderSettings", "components": [ { "type": "RenderSettings", "ambientIntensity": 0.7, "fogDensity": 0.01 } ] },
  { "name": "Floor", "transform": { "position": [0, -0.5, 0], "scale": [12, 1, 12] },
    "components": [ { "type": "MeshFilter", "mesh": "builtin/cube" },
                    { "type": "MeshRenderer", "material": "materials/floor_concrete.json" },
                    { "type": "BoxCollider" } ] },
  { "name": "Sun", "transform": { "rotation": [55, -30, 0] },
    "components": [ { "type": "Light", "lightType": "Directional", "intensity": 1.1 } ] },
  { "name": "Lamp", "transform": { "position": [1.5, 2.5, -1.5] },
    "components": [ { "type": "Light", "lightType": "Point", "intensity": 1.5, "range": 8 } ] },
  { "name": "Camera", "transform": { "position": [0, 2.4, -2.6], "rotation": [38, 0, 0] },
    "components": [ { "type": "Camera", "fieldOfView": 60, "backgroundColor": [0.05, 0.05, 0.06, 1] } ] },
  { "prefab": "prefabs/enemies/melee_enemy.json", "transform": { "position": [0, 0.02, 0], "rotation": [0, 160, 0] } } ] })";

TEST(EnemyRagdollRender, ADeadEnemyLiesInItsRagdollOverItsBlood) {
  auto window = engine::Window::create(
      {.width = 1280, .height = 720, .resizable = false, .hidden = true, .vsync = false});
  if (!window) GTEST_SKIP() << "no display with OpenGL 3.3 (run under xvfb-run)";
  static bool registered = [] {
    engine::registerCoreTypes();
    engine::registerModuleTypes();
    registerGameTypes();
    registerEnemyTypes();
    registerShopTypes();
    return true;
  }();
  (void)registered;
  engine::ClassWideRegistry::resetAll();
  engine::Engine engine(engine::EngineConfig{.headless = false});
  engine::installSceneLoading(engine);
  engine::ModuleOptions modules;
  modules.headless = false;
  modules.dataDir = std::filesystem::temp_directory_path() / "hollowrun_enemy_render";
  modules.window = window.get();
  engine::installModules(engine, modules);
  auto* render = engine.system<engine::RenderSystem>();
  ASSERT_NE(render, nullptr);
  ASSERT_TRUE(render->ready());
  render->setSwapEachFrame(false);
  ASSERT_TRUE(engine::SceneLoader::buildFromText(engine, engine.activeScene(), kScene, "ragdoll"));

  for (int i = 0; i < 30; ++i) engine.tick(1.0f / 60.0f);
  engine::GameObject* enemy = engine.find("MeleeEnemy");
  ASSERT_NE(enemy, nullptr);
  enemy->getComponentInChildren<Hitbox>()->ApplyDamage(500);
  for (int i = 0; i < 150; ++i) engine.tick(1.0f / 60.0f);  // 2.5 s: slumped, decal down
  ASSERT_EQ(engine.findObjectsOfType<engine::Decal>().size(), 1u);

  const auto path = std::filesystem::temp_directory_path() / "hollowrun_enemy_ragdoll.png";
  ASSERT_TRUE(render->saveScreenshot(path.string()));
  if (const char* keep = std::getenv("HOLLOWRUN_SCREENSHOT")) render->saveScreenshot(keep);

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  // Somewhere in the middle of the frame, over the floor, the blood is clearly redder than grey.
  int reddish = 0;
  for (int y = h / 4; y < h * 3 / 4; ++y)
    for (int x = w / 4; x < w * 3 / 4; ++x) {
      const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      if (p[0] > 50 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) ++reddish;
    }
  stbi_image_free(px);
  EXPECT_GT(reddish, 500);
}

}  // namespace
