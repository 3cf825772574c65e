// The first labyrinth as a player meets it: the rig spawns with the pistol in hand, the rifle
// can be selected, and a burst at a wall leaves trails and impact effects.
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "engine/testing/world.h"
#include "game/enemies/enemies_health.h"
#include "game/game_types.h"
#include "game/player/player_manager.h"
#include "game/shop/in_game_buy.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/weapon_controller.h"

#include <gtest/gtest.h>

namespace {

// Plays the scene at index 2 through whole-game worlds: each test registers the game types, loads
// the scene into a world of its own, steps it and drives it by key presses, mouse input or moved
// transforms. Results are read back from singletons, components, the log and the audio record, so
// a step has to come between an action and its check. The helper counts the objects that bear a
// name at the moment of the call, which is why the burst test samples it after every frame.
int countNamed(engine::testing::World& w, const std::string& name) {
  int n = 0;
  for (auto* go : w.engine().liveObjects(false))
    if (go->name() == name) ++n;
  return n;
}

}  // namespace

TEST(FirstLevel, LoadsCleanlyWithThePistolInHand) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene(2));
  w.step(5);
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
  EXPECT_EQ(w.engine().activeScene().name(), "Level1");
  ASSERT_TRUE(PistolGun_Script::Instance);
  EXPECT_TRUE(PistolGun_Script::Instance->gameObject().activeInHierarchy());
  EXPECT_NE(w.engine().findWithTag("pistolCharacter"), nullptr);
  EXPECT_EQ(w.engine().findWithTag("rifleCharacter"), nullptr);
}

TEST(FirstLevel, ABurstAtAWallLeavesTrailsAndImpacts) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene(2));
  auto& input = *w.engine().system<engine::InputSystem>();
  w.step(3);
  input.press(engine::Key::Alpha2);
  w.step(3);
  ASSERT_EQ(WeaponController::currentWeaponIndex, 1);
  input.moveMouse(40.0f, 0.0f);  // turn towards the right-hand wall
  w.step(2);
  input.holdMouse(engine::MouseButton::Left);
  // These hold the highest count seen in one frame, not a running total, so effects that vanish
  // before the loop ends still register. Two impacts must therefore exist at the same time to
  // pass.
  int trails = 0, impacts = 0;
  for (int i = 0; i < 40; ++i) {
    w.step();
    trails = std::max(trails, countNamed(w, "BulletTrail(Clone)"));
    impacts = std::max(impacts, countNamed(w, "ImpactWalls(Clone)"));
  }
  input.releaseMouse(engine::MouseButton::Left);
  ASSERT_TRUE(Gun_Script::Instance);
  EXPECT_LT(Gun_Script::Instance->currentAmmo, 30);
  EXPECT_GE(trails, 1);
  EXPECT_GE(impacts, 2);
}

TEST(FirstLevel, TheStartZoneStartsTheLevelMusicAtTheStoredVolume) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene(2));
  w.stepSeconds(0.5f);
  auto& audio = *w.engine().system<engine::AudioSystem>();
  // Asserted before the loop, because the loop checks nothing when the clip is missing from the
  // record.
  ASSERT_EQ(audio.timesPlayed("audio/music_level_1.ogg"), 1);
  for (const auto& r : audio.played())
    if (r.clip == "audio/music_level_1.ogg")
      EXPECT_NEAR(r.volume, 0.12f, 1e-4f) << "first launch plays music at 0.12";
}

TEST(FirstLevel, EnemiesPatrolTheNavMeshAndHurtAPlayerWhoComesClose) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene(2));
  auto enemies = w.engine().findGameObjectsWithTag("Enemy");
  ASSERT_GE(enemies.size(), 2u);
  // Start positions pair with enemies by index, so neither list may be reordered between here and
  // the distance check.
  std::vector<engine::Vector3> start;
  for (auto* e : enemies) start.push_back(e->transform().position());
  w.stepSeconds(6.0f);
  // This is the straight-line distance from the start, not the length walked: an enemy that has
  // just returned to its starting point counts as nearly 0. Taking the largest value lets one
  // walker suffice.
  float moved = 0.0f;
  for (size_t i = 0; i < enemies.size(); ++i)
    moved = std::max(moved, engine::Vector3::distance(start[i], enemies[i]->transform().position()));
  EXPECT_GT(moved, 1.0f) << "at least one enemy walks its patrol";

  // Put the player next to the first enemy: it turns, fires, and the player is hurt.
  ASSERT_TRUE(PlayerManager::Instance);
  engine::Vector3 near = enemies[0]->transform().position() + engine::Vector3(0, 0.9f, 0);
  auto* player = w.find("Player");
  // Three metres along the enemy's own forward direction puts the player in front of it, not
  // behind its back.
  player->transform().setPosition(near + enemies[0]->transform().forward() * 3.0f);
  engine::Physics::syncTransforms();
  EXPECT_TRUE(w.stepUntil([&] { return PlayerManager::Instance->currentPlayerHealth < 100; }, 15.0f))
      << "a ranged enemy in attack range hurts the player";
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(FirstLevel, AShotDownEnemyDiesOncePaysOnceAndIsRemoved) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene(2));
  auto& input = *w.engine().system<engine::InputSystem>();
  w.step(2);
  input.press(engine::Key::Alpha2);  // the rifle
  w.step(3);
  engine::GameObject* enemy = w.engine().findGameObjectsWithTag("Enemy").at(0);
  // The raw pointer cannot tell when the enemy is destroyed; this reference turns false then,
  // which the final wait relies on.
  engine::Ref<engine::GameObject> ref(enemy);
  auto* player = w.find("Player");
  auto* shop = w.engine().findObjectOfType<InGameBUY>();
  ASSERT_NE(shop, nullptr);
  input.holdMouse(engine::MouseButton::Left);
  // The enemy stands at the east end of the start corridor; the player aims at it from the west.
  auto cellCenter = [](int c, int r) {
    // Cells are 4 m wide and row 0 has the largest z of 12 rows. Cell (4, 1) gives x = 4.5 * 4 =
    // 18 and z = 10.5 * 4 = 42, and cell (1, 1) gives x = 6 on the same z, so the two stand 12 m
    // apart.
    return engine::Vector3((c + 0.5f) * 4.0f, 0.0f, (12 - r - 0.5f) * 4.0f);
  };
  auto* agent = enemy->getComponent<engine::NavMeshAgent>();
  bool dead = false;
  // Both are put back in place and the aim is renewed before every step, so movement during a
  // frame cannot spoil the next shot. The limit of 600 frames ends the loop if the enemy survives.
  for (int i = 0; i < 600 && !dead; ++i) {
    agent->warp(cellCenter(4, 1));
    agent->isStopped = true;
    player->transform().setPosition(cellCenter(1, 1) + engine::Vector3(0, 0.92f, 0));
    auto* cam = w.find("Main Camera");
    engine::Vector3 target = enemy->transform().position() + engine::Vector3(0, 1.2f, 0);
    cam->transform().setRotation(engine::Quaternion::lookRotation(target - cam->transform().position()));
    engine::Physics::syncTransforms();
    w.step();
    // Read right after the step; the loop ends on the first dead frame, before the raw pointer
    // could outlive the body.
    dead = enemy->getComponent<EnemiesHealth>()->isDead;
  }
  input.releaseMouse(engine::MouseButton::Left);
  ASSERT_TRUE(dead) << "rifle fire brings a patrol enemy down";
  EXPECT_EQ(shop->killed_Count, 1);
  w.stepSeconds(1.0f);
  EXPECT_EQ(shop->killed_Count, 1) << "a kill pays once however many hits land";
  EXPECT_TRUE(w.stepUntil([&] { return !ref; }, 12.0f)) << "the body is removed";
}
