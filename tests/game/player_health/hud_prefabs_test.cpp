// The HUD health bar and overlays, the game-over screen and the loading screen as level
// designers place them: prefab instances wired to a player, loading without a single error.
#include "health_fixture.h"

#include "engine/ui/button.h"
#include "game/flow/level_loader.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace health_test;

namespace {

// Checks that the shipped UI prefabs work when a level only places and wires them. The scene text
// holds a bare player and three prefab instances; its refs run from the instance's id through the
// prefab's root object to the child, as in hud/HealthHUD/HealthBar. The first test swaps this
// level into the build list and plays one death and respawn through it, the second loads the
// game-over scene and presses its menu button.
constexpr const char* kPrefabLevel = R"({"name": "PrefabLevel", "objects": [
  {"id": "player", "name": "Player", "tag": "Player", "components": [
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "PlayerManager", "respawnSystem": {"ref": "over/GameOverScreen"},
      "healthBar": {"ref": "hud/HealthHUD/HealthBar"}, "deathbloodSplatter": {"ref": "hud/HealthHUD/DeathBlood"},
      "hitbloodSplatter_Image": {"ref": "hud/HealthHUD/BloodOverlay"}, "hit_Image": {"ref": "hud/HealthHUD/HitFlash"},
      "hurtSound": ["audio/hurt_1.wav", "audio/hurt_2.wav"], "Breathing": "audio/breathing_loop.ogg",
      "breathing_AudioSource": {"ref": "player/Breath"}}],
   "children": [{"name": "Breath", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
  {"prefab": "prefabs/ui/health_hud.json", "id": "hud"},
  {"prefab": "prefabs/ui/game_over_screen.json", "id": "over",
   "overrides": {"RespawningSystem": {"RespawnsceneIndex": 1, "OversceneIndex": 2}}},
  {"prefab": "prefabs/ui/loading_screen.json", "id": "loading"}]})";

}  // namespace

TEST(HudPrefabs, APlayerWiredToThePrefabsDiesAndRespawnsThroughThem) {
  HealthWorld w;
  std::string file = (w.world.dataDir() / "prefab_level.json").string();
  std::ofstream(file) << kPrefabLevel;
  // Replaces the list set by the fixture. Index 1 must be the prefab level, since both the load
  // below and the respawn override use it.
  w.engine().scenes().setBuildList({{"Start", file}, {"Level", file}, {"GameOver", "scenes/game_over.json"}});
  // The fixture has already loaded its own level, so the log is emptied to count only messages
  // from the prefab level.
  w.world.log().clear();
  ASSERT_TRUE(w.world.loadScene(1));
  w.world.step();
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Warning), 0);

  auto* bar = w.findAny("HealthHUD/HealthBar")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(bar->maxValue(), 100.0f);
  // Damage counts twice: 100 - 2 * 25 leaves 50, and the overlay's opacity is 1 - 50 / 100 = 0.5.
  w.manager().TakeDamage(25);
  w.world.step();
  EXPECT_FLOAT_EQ(bar->value(), 50.0f);
  EXPECT_FLOAT_EQ(w.findAny("HealthHUD/BloodOverlay")->getComponent<Image>()->color.a, 0.5f);

  // The second 25 takes the remaining 50, so this hit is the death.
  w.manager().TakeDamage(25);
  w.world.step();
  EXPECT_TRUE(w.findAny("GameOverScreen/Panel")->activeSelf());
  EXPECT_TRUE(w.findAny("HealthHUD/DeathBlood")->activeSelf());
  EXPECT_EQ(w.findAny("GameOverScreen/Panel/Lives/Count")->getComponent<Text>()->text, "4");
  EXPECT_EQ(w.findAny("LoadingScreen/Panel/Version")->getComponent<Text>()->text, "Vr. 1.0.3.0");

  w.findAny("GameOverScreen/Panel/Respawn")->getComponent<Button>()->press();
  EXPECT_TRUE(w.findAny("LoadingScreen/Panel")->activeSelf());
  // The Ref turns null when the old manager is destroyed. Waiting for that and for a set Instance
  // proves that a new level is running; checking Instance alone could pass with the old player.
  Ref<PlayerManager> dead = PlayerManager::Instance.get();
  ASSERT_TRUE(w.world.stepUntil([&] { return !dead && PlayerManager::Instance; }, 1.0f));
  EXPECT_EQ(PlayersLives::lifeValue.get(), 3);
}

TEST(HudPrefabs, TheGameOverSceneLoadsCleanlyAndLeadsBackToTheMenu) {
  HealthWorld w;
  w.world.log().clear();
  ASSERT_TRUE(w.world.loadScene(2));
  w.world.step();
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Warning), 0);
  // Index 1 is this fixture's own level, while the world is in scene 2 before the press, so
  // reaching 1 shows that the button loaded a scene.
  w.world.find("GameOverScreen/Menu")->getComponent<Button>()->press();
  ASSERT_TRUE(w.world.stepUntil([&] { return w.sceneIndex() == 1; }, 1.0f)) << "the loader's sceneIndex";
}
