// The death-triggered spawner on a baked navigation mesh: its ring of spawn points stays inside
// the area and on the mesh, it replaces every enemy that dies or is removed, its count equals
// its live enemies through deaths, idle removals and distance removals (also a body removed
// after its death), drops come after the delay where the enemy died, bad data is reported once,
// and the spawn trigger switches it on.
#include "enemies_fixture.h"

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/enemies/enemy_death_spawn_refill.h"
#include "game/enemies/enemy_spawn_trigger.h"
#include "game/enemies/enemy_spawner_death_spawn.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/weapon_controller.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

using namespace engine;
using namespace enemies_test;

namespace {

struct SpawnerScene {
  int minEnemies = 3, maxEnemies = 4;
  std::string enemyPrefabs = R"(["prefabs/enemies/melee_enemy.json"])";
  std::string powerUpPrefabs = R"([{ "ref": "crate" }])";
  bool enabled = true;
  bool pillar = false;  // a 6 m wall block that swallows part of the ring
};

// An 80 m floor, the player at its centre, the spawner's area 60 m square around it, spawn
// height on the floor, a crate as the power-up template, a disabled pistol for the drop rule.
std::string spawnerScene(const SpawnerScene& s) {
  std::string pillar = s.pillar ? R"(,
    { "name": "Pillar", "transform": { "position": [21, 2, 0] }, "components": [ { "type": "BoxCollider", "size": [6, 4, 30] } ] })"
                                : "";
  return fmt::format(R"({{ "name": "Floor", "transform": {{ "position": [0, -0.5, 0] }},
      "components": [ {{ "type": "BoxCollider", "size": [80, 1, 80] }} ] }},
    {{ "id": "crate", "name": "Crate", "tag": "Boxes", "transform": {{ "position": [0, -30, 0] }} }},
    {{ "name": "Pistol", "components": [ {{ "type": "PistolGun_Script", "enabled": false }} ] }},
    {{ "id": "spawner", "name": "Spawner", "components": [ {{ "type": "EnemySpawner_DeathSpawn", "enabled": {},
        "playerTransform": {{ "ref": "player" }}, "enemyPrefabs": {}, "powerUpPrefabs": {},
        "spawnHeight": 0, "minEnemies": {}, "maxEnemies": {}, "boundaryBuffer": 1,
        "spawnBoundaryLowerL": [-30, 0, -30], "spawnBoundaryUpperR": [30, 0, 30] }} ] }},
    {{ "name": "Trigger", "transform": {{ "position": [0, 1, 6] }},
      "components": [ {{ "type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1] }},
                      {{ "type": "EnemySpawnTrigger", "randomEnemies": {{ "ref": "spawner" }} }} ] }},)",
                     s.enabled, s.enemyPrefabs, s.powerUpPrefabs, s.minEnemies, s.maxEnemies) +
         playerJson(0, 0.92f, 0) + pillar;
}

struct SpawnerWorld {
  EnemiesWorld w;
  explicit SpawnerWorld(const SpawnerScene& s = {}) {
    EXPECT_TRUE(w.load(spawnerScene(s)));
    EXPECT_TRUE(NavMeshSystem::of(&w.engine())->bakeNow());
    PistolGun_Script::Instance = w.find("Pistol")->getComponent<PistolGun_Script>();
    setMissingAmmo(24);
  }
  EnemySpawner_DeathSpawn& spawner() { return *w.find("Spawner")->getComponent<EnemySpawner_DeathSpawn>(); }
  void setMissingAmmo(int n) { w.find("Pistol")->getComponent<PistolGun_Script>()->GetAmmo = n; }
  // The spawner's enemies that are alive (not dead, not being removed).
  std::vector<EnemiesHealth*> alive() {
    std::vector<EnemiesHealth*> out;
    for (EnemiesHealth* h : w.all<EnemiesHealth>())
      if (!h->isDead && !h->gameObject().isDestroying()) out.push_back(h);
    return out;
  }
  int crates() {
    int n = 0;
    for (GameObject* go : w.engine().liveObjects(true))
      if (go->name() == "Crate(Clone)" && !go->isDestroying()) ++n;
    return n;
  }
  bool fill(float seconds = 60.0f) {
    return w.world().stepUntil([&] { return static_cast<int>(alive().size()) == spawner().Enemies; },
                               seconds);
  }
};

}  // namespace

TEST(EnemySpawner_DeathSpawn, SpawnsOnTheRingInsideTheAreaAndOnTheMeshAndReplacesEachDeath) {
  SpawnerScene s;
  s.pillar = true;
  SpawnerWorld sw(s);
  sw.w.step();
  EXPECT_EQ(sw.spawner().Enemies, 3);
  for (int death = 0; death < 4; ++death) {
    SCOPED_TRACE(fmt::format("after {} deaths", death));
    ASSERT_TRUE(sw.fill());
    EXPECT_EQ(sw.spawner().currentEnemyCount, 3);
    for (EnemiesHealth* enemy : sw.alive()) {
      Vector3 p = enemy->transform().position();
      const float ring = std::hypot(p.x, p.z);
      EXPECT_GE(ring, 19.9f);
      EXPECT_LE(ring, 22.01f);
      EXPECT_TRUE(std::abs(p.x) <= 29.0f && std::abs(p.z) <= 29.0f);
      EXPECT_FALSE(p.x > 17.8f && p.x < 24.2f && std::abs(p.z) < 15.2f)
          << "inside the wall block at " << p.x << ", " << p.z;
      EXPECT_TRUE(NavMesh::samplePosition(p, 0.5f, NavMesh::AllAreas).has_value());
    }
    sw.alive().front()->TakeDamage(1000);
    EXPECT_EQ(sw.spawner().currentEnemyCount, 2);
  }
}

TEST(EnemySpawner_DeathSpawn, CountsItsLiveEnemiesThroughDeathsIdleRemovalsAndDistanceRemovals) {
  SpawnerWorld sw;
  ASSERT_TRUE(sw.fill());
  auto expectCountMatches = [&] {
    EXPECT_EQ(sw.spawner().currentEnemyCount, static_cast<int>(sw.alive().size()));
  };
  std::vector<EnemiesHealth*> enemies = sw.alive();
  sw.spawner().spawnInterval = 1000.0f;  // no replacements while counting
  sw.spawner().cancelInvoke();

  enemies[0]->TakeDamage(1000);  // death
  sw.w.step();
  expectCountMatches();
  enemies[1]->getComponent<EnemyAutoDespawn>()->idleTimer = 1e6f;  // idle removal
  sw.w.step(2);
  expectCountMatches();
  // A dead body the distance rule removes before its own removal: counted once, at the death.
  enemies[2]->TakeDamage(1000);
  EXPECT_EQ(sw.spawner().currentEnemyCount, 0);
  enemies[2]->getComponent<EnemyAutoDespawn>()->maxDistance = 1.0f;
  enemies[2]->getComponent<EnemyAutoDespawn>()->checkTimer = 0.0f;
  sw.w.step(2);
  EXPECT_EQ(sw.spawner().currentEnemyCount, 0);
  expectCountMatches();

  // Distance removal of a live one, after the spawner filled up again.
  sw.spawner().invokeRepeating(&EnemySpawner_DeathSpawn::SpawnEnemy, 0.0f, 0.5f);
  ASSERT_TRUE(sw.fill());
  EnemyAutoDespawn* far = sw.alive().front()->getComponent<EnemyAutoDespawn>();
  far->maxDistance = 5.0f;
  far->checkTimer = 0.0f;
  sw.w.step();
  EXPECT_EQ(sw.spawner().currentEnemyCount, 2);
  sw.w.step();
  expectCountMatches();
}

TEST(EnemySpawner_DeathSpawn, DropsAPowerUpAfterTheDelayAboveThePlaceOfDeathOnlyForAnEvenMissingCount) {
  struct Case {
    int missing;
    bool drops;
  };
  for (const Case c : {Case{24, true}, Case{25, false}, Case{0, false}}) {
    SCOPED_TRACE(fmt::format("missing {}", c.missing));
    SpawnerWorld sw;
    ASSERT_TRUE(sw.fill());
    sw.setMissingAmmo(c.missing);
    EnemiesHealth* victim = sw.alive().front();
    const Vector3 where = victim->transform().position();
    victim->TakeDamage(1000);
    sw.setMissingAmmo(24);  // read at the death, not at the drop
    sw.w.stepSeconds(3.9f);
    EXPECT_EQ(sw.crates(), 0);
    sw.w.stepSeconds(0.2f);
    ASSERT_EQ(sw.crates(), c.drops ? 1 : 0);
    if (c.drops) {
      for (GameObject* go : sw.w.engine().liveObjects(true)) {
        if (go->name() != "Crate(Clone)") continue;
        const Vector3 p = go->transform().position();
        EXPECT_NEAR(p.x, where.x, 1e-4f);
        EXPECT_NEAR(p.y, where.y + 1.0f, 1e-4f);
        EXPECT_NEAR(p.z, where.z, 1e-4f);
      }
    }
  }
}

TEST(EnemySpawner_DeathSpawn, EmptyTemplateListsAreReportedOnceAndNothingIsIndexed) {
  SpawnerScene noEnemies;
  noEnemies.enemyPrefabs = "[]";
  {
    SpawnerWorld sw(noEnemies);
    sw.w.stepSeconds(10.0f);
    EXPECT_EQ(sw.spawner().currentEnemyCount, 0);
    EXPECT_EQ(sw.w.world().log().countContaining("'Spawner': enemyPrefabs is empty"), 1);
  }
  SpawnerScene noPowerUps;
  noPowerUps.powerUpPrefabs = "[]";
  SpawnerWorld sw(noPowerUps);
  ASSERT_TRUE(sw.fill());
  for (EnemiesHealth* enemy : sw.alive()) enemy->TakeDamage(1000);
  sw.w.stepSeconds(5.0f);
  EXPECT_EQ(sw.crates(), 0);
  EXPECT_EQ(sw.w.world().log().countContaining("'Spawner': powerUpPrefabs is empty"), 1);
}

TEST(EnemySpawnTrigger, SwitchesTheSpawnerOnOnceThePlayerWalksIn) {
  SpawnerScene s;
  s.enabled = false;
  SpawnerWorld sw(s);
  sw.w.stepSeconds(3.0f);
  EXPECT_EQ(sw.spawner().currentEnemyCount, 0);
  auto* trigger = sw.w.find("Trigger")->getComponent<EnemySpawnTrigger>();
  trigger->onTriggerEnter(*sw.w.find("Floor")->getComponent<Collider>());  // not the player
  EXPECT_FALSE(sw.spawner().enabled());
  // The player walks into the volume.
  sw.w.find("Player")->transform().setPosition({0, 0.92f, 6});
  sw.w.stepSeconds(0.1f);
  ASSERT_TRUE(sw.spawner().enabled());
  ASSERT_TRUE(sw.fill());
  const int drawn = sw.spawner().Enemies;
  // Walking out and in again changes nothing: the spawner started once.
  sw.w.find("Player")->transform().setPosition({0, 0.92f, 0});
  sw.w.stepSeconds(0.2f);
  sw.w.find("Player")->transform().setPosition({0, 0.92f, 6});
  sw.w.stepSeconds(0.2f);
  EXPECT_EQ(sw.spawner().Enemies, drawn);
  EXPECT_EQ(static_cast<int>(sw.alive().size()), drawn);
}
