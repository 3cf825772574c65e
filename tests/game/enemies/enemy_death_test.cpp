// Enemy health, hit zones and death: what a hit deals, that the dead take no more, that a kill
// pays and lowers its spawner's count exactly once, and when the bodies go.
#include "enemies_fixture.h"

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/enemy_death_spawn_refill.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_spawner_death_spawn.h"
#include "game/enemies/hit_box.h"
#include "game/enemies/hitbox.h"
#include "game/enemies/scifi_hitbox.h"
#include "game/shop/in_game_buy.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace enemies_test;

namespace {

// The level's shop with its kill label, a spawner that made three enemies, one melee enemy from
// its prefab and one soldier with three hit zones.
std::string battleScene() {
  // The text opens with a comma and ends without one because it continues the object list begun by
  // floorJson(), so a test can append another object that starts with a comma. The spawner begins
  // at 3 while only two enemies refer to it: both deaths leave 1, and any extra decrement would
  // show.
  return floorJson() + R"(,
    { "id": "kills", "name": "Kills", "components": [ { "type": "Text" } ] },
    { "id": "shop", "name": "Shop", "components": [ { "type": "InGameBUY", "killed_Count_text": { "ref": "kills" } } ] },
    { "id": "spawner", "name": "Spawner", "components": [ { "type": "EnemySpawner_DeathSpawn", "currentEnemyCount": 3 } ] },
    { "prefab": "prefabs/enemies/melee_enemy.json", "id": "melee", "transform": { "position": [0, 0.02, 0] },
      "overrides": { "EnemiesHealth": { "gameBuy": { "ref": "shop" } },
                     "EnemyDeath_SpawnRefill": { "spawner": { "ref": "spawner" } } } },
    { "id": "soldier", "name": "Soldier", "transform": { "position": [5, 0.02, 0] },
      "components": [ { "type": "RagDollManager" },
        { "type": "EnemyDamage", "dollManager": { "ref": "soldier" }, "gameBuy": { "ref": "shop" },
          "enemyDeath_Spawn": { "ref": "soldier" }, "DecalObject": "prefabs/effects/blood_decal.json" },
        { "type": "EnemyDeath_SpawnRefill", "spawner": { "ref": "spawner" } } ],
      "children": [
        { "name": "Head", "transform": { "position": [0, 1.7, 0] }, "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] },
          { "type": "Scifi_HitBox", "enemyHealth": { "ref": "soldier" }, "damageMultiplier": 2 } ] },
        { "name": "Body", "transform": { "position": [0, 1.2, 0] }, "components": [ { "type": "BoxCollider", "size": [0.4, 0.6, 0.3] },
          { "type": "Scifi_HitBox", "enemyHealth": { "ref": "soldier" }, "damageMultiplier": 1 } ] },
        { "name": "Legs", "transform": { "position": [0, 0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [0.4, 0.8, 0.3] },
          { "type": "Scifi_HitBox", "enemyHealth": { "ref": "soldier" }, "damageMultiplier": 0.5 } ] } ] })";
}

// Returns the first zone whose object has exactly this name. Several callers use the result
// without a null check, so a renamed bone in the prefab would crash those tests rather than fail
// them with a message.
Hitbox* zoneNamed(GameObject* enemy, std::string_view bone) {
  for (Hitbox* zone : enemy->getComponentsInChildren<Hitbox>(true))
    if (zone->gameObject().name() == bone) return zone;
  return nullptr;
}

}  // namespace

TEST(EnemyDeath, TheMeleeEnemysZonesScaleEachHitByTheirMultiplierRoundingHalvesToEven) {
  struct Case {
    const char* bone;
    int base;
    int dealt;
  };
  // The prefab's zones: head 2.5, torso 1, arms 0.75, legs 0.5.
  const Case cases[] = {{"Head", 15, 38},        {"Head", 17, 42},          {"Chest", 29, 29},
                        {"Hips", 15, 15},        {"RightUpperArm", 14, 10}, {"LeftLowerArm", 18, 14},
                        {"LeftUpperLeg", 15, 8}, {"RightLowerLeg", 17, 8},  {"RightLowerLeg", 16, 8}};
  EnemiesWorld w;
  ASSERT_TRUE(w.load(battleScene()));
  GameObject* melee = w.find("MeleeEnemy");
  ASSERT_NE(melee, nullptr);
  auto* health = melee->getComponent<EnemiesHealth>();
  EXPECT_EQ(melee->getComponentsInChildren<Hitbox>().size(), 11u);
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} hit for {}", c.bone, c.base));
    Hitbox* zone = zoneNamed(melee, c.bone);
    ASSERT_NE(zone, nullptr);
    // Health is refilled for each row because the hits add up: 38 + 42 + 29 is already 109, and an
    // enemy dead by the third row would ignore the rest.
    health->enemyHP = 100;
    zone->ApplyDamage(c.base);
    EXPECT_EQ(health->enemyHP, 100 - c.dealt);
  }
}

TEST(EnemyDeath, AHitOnADeadEnemyChangesNothing) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(battleScene()));
  w.step();
  GameObject* melee = w.find("MeleeEnemy");
  GameObject* soldier = w.find("Soldier");
  auto* meleeIdle = melee->addComponent<EnemyAutoDespawn>();
  auto* soldierIdle = soldier->addComponent<EnemyAutoDespawn>();
  auto* shop = w.find("Shop")->getComponent<InGameBUY>();

  // One head hit kills each enemy and overshoots zero: 111 * 2.5 = 277.5 rounds to 278 for the
  // melee enemy, and 111 * 2 = 222 for the soldier. Their health ends at -178 and -122, which the
  // later checks expect unchanged.
  zoneNamed(melee, "Head")->ApplyDamage(111);
  soldier->transform().find("Head")->getComponent<Scifi_HitBox>()->ApplyDamage(111);
  // Rewards are random, so the total is read after both kills and compared with itself later
  // instead of with a fixed number.
  const int points = shop->killPoints;
  ASSERT_EQ(shop->killed_Count, 2);
  // No step runs between here and the checks, so passing time can't move these timers; a reset to
  // 0 would show as a difference from 5.
  meleeIdle->idleTimer = 5.0f;
  soldierIdle->idleTimer = 5.0f;

  // The melee enemy is hit both through a zone and directly on its health component, since the
  // guard against hitting the dead has to hold on either path.
  zoneNamed(melee, "Chest")->ApplyDamage(40);
  melee->getComponent<EnemiesHealth>()->TakeDamage(40);
  soldier->transform().find("Body")->getComponent<Scifi_HitBox>()->ApplyDamage(40);

  EXPECT_EQ(melee->getComponent<EnemiesHealth>()->enemyHP, 100 - 278);  // not clamped
  EXPECT_EQ(soldier->getComponent<EnemyDamage>()->enemyHP, 100 - 222);
  EXPECT_FLOAT_EQ(meleeIdle->idleTimer, 5.0f);
  EXPECT_FLOAT_EQ(soldierIdle->idleTimer, 5.0f);
  EXPECT_EQ(shop->killPoints, points);
  EXPECT_EQ(shop->killed_Count, 2);
  EXPECT_EQ(w.find("Spawner")->getComponent<EnemySpawner_DeathSpawn>()->currentEnemyCount, 1);
}

TEST(EnemyDeath, AKillPaysAndLowersTheSpawnerOnceHoweverManyHitsLandInOneFrame) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(battleScene()));
  w.step();
  GameObject* melee = w.find("MeleeEnemy");
  GameObject* soldier = w.find("Soldier");
  auto* shop = w.find("Shop")->getComponent<InGameBUY>();
  int deathsHeard = 0;
  Vector3 heardAt;
  // The listeners capture the locals by reference, and heardAt keeps just the latest position, so
  // the order of the deaths decides what it holds at the end.
  for (GameObject* enemy : {melee, soldier})
    enemy->getComponent<EnemyDeath_SpawnRefill>()->onDeath.push_back([&](const Vector3& p) {
      ++deathsHeard;
      heardAt = p;
    });

  // A grenade's blast reaches every zone of both enemies, twice over, in one frame.
  for (int blast = 0; blast < 2; ++blast) {
    // Even the weakest zone deals 110 * 0.5 = 55, so any two hits are enough to kill and the first
    // blast finishes both enemies. The rest of the hits land on bodies that are dead but still
    // present, which is where a second reward or decrement would come from.
    for (Hitbox* zone : melee->getComponentsInChildren<Hitbox>()) zone->ApplyDamage(110);
    for (Scifi_HitBox* zone : soldier->getComponentsInChildren<Scifi_HitBox>()) zone->ApplyDamage(110);
  }
  w.step();

  EXPECT_TRUE(melee->getComponent<EnemiesHealth>()->isDead);
  EXPECT_TRUE(soldier->getComponent<EnemyDamage>()->isDead);
  EXPECT_EQ(shop->killed_Count, 2);
  EXPECT_EQ(w.find("Kills")->getComponent<Text>()->text, ": 2");
  // Two rewards of 60..149 points each on the 200 a level starts with.
  EXPECT_GE(shop->killPoints, 200 + 2 * 60);
  // With two rewards the total lies between 320 and 498.
  EXPECT_LE(shop->killPoints, 200 + 2 * 149);
  EXPECT_EQ(w.find("Spawner")->getComponent<EnemySpawner_DeathSpawn>()->currentEnemyCount, 1);
  EXPECT_EQ(deathsHeard, 2);
  EXPECT_NEAR(heardAt.x, 5.0f, 1e-4f);  // the soldier died last, where it stood
}

// A multiplier of 0 turns the 25 damage into 0, which separates the two effects of a hit: health
// stays at 100 while the idle timer is still cleared. The last row is the exception, because the
// soldier doesn't search its parent and the timer there stays at 30.
TEST(EnemyDeath, AHitThatDealsNothingStillKeepsTheEnemyFromIdling) {
  struct Case {
    bool soldier;
    bool despawnOnParent;
    bool timerReset;
  };
  // A melee enemy looks up its ancestors for the idle despawn; a soldier only its own object.
  const Case cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("soldier {} despawn on parent {}", c.soldier, c.despawnOnParent));
    EnemiesWorld w;
    GameObject* parent = w.world().create("Group");
    GameObject* enemy = w.world().create("Enemy");
    enemy->transform().setParent(&parent->transform());
    // The despawn component goes on just one of the two objects, so a cleared timer proves which
    // object the hit searched. Nothing is stepped in this test, so 30 can't drift.
    auto* idle = (c.despawnOnParent ? parent : enemy)->addComponent<EnemyAutoDespawn>();
    idle->idleTimer = 30.0f;
    if (c.soldier) {
      auto* zone = enemy->addComponent<Scifi_HitBox>();
      zone->enemyHealth = enemy->addComponent<EnemyDamage>();
      zone->damageMultiplier = 0.0f;
      zone->ApplyDamage(25);
      EXPECT_EQ(enemy->getComponent<EnemyDamage>()->enemyHP, 100);
    } else {
      auto* zone = enemy->addComponent<Hitbox>();
      zone->enemyHealth = enemy->addComponent<EnemiesHealth>();
      zone->damageMultiplier = 0.0f;
      zone->ApplyDamage(25);
      EXPECT_EQ(enemy->getComponent<EnemiesHealth>()->enemyHP, 100);
    }
    EXPECT_FLOAT_EQ(idle->idleTimer, c.timerReset ? 0.0f : 30.0f);
  }
}

// A death notifier on the enemy itself removes the body after 4 s. When the soldier's health
// points at a notifier on another object, the body stays until 15 s.
TEST(EnemyDeath, BodiesAreRemovedAtTheirTimes) {
  struct Case {
    const char* what;
    const char* enemy;     // object that is killed
    const char* notifier;  // where the soldier's death notifier sits ("" none)
    float removedAfter;    // seconds after the death
  };
  const Case cases[] = {{"melee enemy, by its death notifier", "MeleeEnemy", "", 4.0f},
                        {"soldier with its notifier on itself", "Soldier", "soldier", 4.0f},
                        {"soldier with its notifier elsewhere", "Soldier", "elsewhere", 15.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemiesWorld w;
    std::string scene = battleScene();
    // Only "elsewhere" changes the scene; the other two values leave it as battleScene() built it,
    // with the soldier's notifier on itself.
    if (std::string_view(c.notifier) == "elsewhere") {
      scene +=
          R"(, { "id": "elsewhere", "name": "Elsewhere", "components": [ { "type": "EnemyDeath_SpawnRefill" } ] })";
    }
    ASSERT_TRUE(w.load(scene));
    // The reference is switched before the first step and well before the kill, so the death goes
    // to the notifier on the other object.
    if (std::string_view(c.notifier) == "elsewhere")
      w.find("Soldier")->getComponent<EnemyDamage>()->enemyDeath_Spawn =
          w.find("Elsewhere")->getComponent<EnemyDeath_SpawnRefill>();
    w.step();
    GameObject* enemy = w.find(c.enemy);
    if (auto* melee = enemy->getComponent<EnemiesHealth>())
      melee->TakeDamage(500);
    else
      enemy->getComponent<EnemyDamage>()->TakeDamage(500);

    // The two checks bracket the removal by 0.1 s on each side: for 4 s the body must exist at 3.9
    // s and be gone at 4.1 s.
    w.stepSeconds(c.removedAfter - 0.1f);
    EXPECT_TRUE(w.exists(c.enemy));
    w.stepSeconds(0.2f);
    EXPECT_FALSE(w.exists(c.enemy));
  }
}

// The count goes 2 to 1 when A dies, stays at 1 when A's body is removed, and goes to 0 when the
// living B is removed. A removal therefore lowers the count only for an enemy whose death hasn't
// done so already.
TEST(EnemyDeath, ARemovedBodyThatAlreadyDiedDoesNotLeaveItsSpawnerTwice) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(R"(
    { "id": "spawner", "name": "Spawner", "components": [ { "type": "EnemySpawner_DeathSpawn", "currentEnemyCount": 2 } ] },
    { "id": "a", "name": "A", "components": [ { "type": "EnemiesHealth", "enemyDeath_Spawn": { "ref": "a" } },
        { "type": "EnemyDeath_SpawnRefill", "spawner": { "ref": "spawner" } }, { "type": "EnemyAutoDespawn" } ] },
    { "id": "b", "name": "B", "components": [ { "type": "EnemiesHealth", "enemyDeath_Spawn": { "ref": "b" } },
        { "type": "EnemyDeath_SpawnRefill", "spawner": { "ref": "spawner" } }, { "type": "EnemyAutoDespawn" } ] })"));
  w.step();
  auto* spawner = w.find("Spawner")->getComponent<EnemySpawner_DeathSpawn>();
  w.find("A")->getComponent<EnemiesHealth>()->TakeDamage(100);
  EXPECT_EQ(spawner->currentEnemyCount, 1);
  w.find("A")->getComponent<EnemyAutoDespawn>()->DespawnEnemy();  // the dead body goes early
  w.find("B")->getComponent<EnemyAutoDespawn>()->DespawnEnemy();  // a living one is removed
  w.step();
  EXPECT_EQ(spawner->currentEnemyCount, 0);
  EXPECT_FALSE(w.exists("A"));
  EXPECT_FALSE(w.exists("B"));
}

TEST(EnemyDeath, KillPointsStopAt4000ButKillsAreStillCounted) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(R"({ "id": "kills", "name": "Kills", "components": [ { "type": "Text" } ] },
    { "id": "points", "name": "Points", "components": [ { "type": "Text" } ] },
    { "name": "Shop", "components": [ { "type": "InGameBUY", "killPoints": 3990,
      "killPoints_text": { "ref": "points" }, "killed_Count_text": { "ref": "kills" } } ] })"));
  auto* shop = w.find("Shop")->getComponent<InGameBUY>();
  shop->KillPoints();
  shop->Killed_Counts();
  // The smallest reward, 60, already lifts 3990 past the limit. The total may stand above 4000
  // right after the call; the next step brings it down and the label shows the capped value.
  EXPECT_GE(shop->killPoints, 3990 + 60);
  w.step();
  EXPECT_EQ(shop->killPoints, 4000);
  EXPECT_EQ(w.find("Points")->getComponent<Text>()->text, "$: 4000");
  // At the limit a further reward adds nothing, even before a step, while the kill count and its
  // label are updated at once.
  shop->KillPoints();
  shop->Killed_Counts();
  EXPECT_EQ(shop->killPoints, 4000);
  EXPECT_EQ(shop->killed_Count, 2);
  EXPECT_EQ(w.find("Kills")->getComponent<Text>()->text, ": 2");
}

TEST(EnemyHealthTarget, MarksEveryLimbAndRagdollsAtZeroWithoutRewards) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(R"({ "id": "shop", "name": "Shop", "components": [ { "type": "InGameBUY" } ] },
    { "id": "t", "name": "Target", "components": [ { "type": "Animator" }, { "type": "RagDollManager" },
        { "type": "EnemyHealth", "health": 30 } ],
      "children": [
        { "name": "Torso", "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] },
        { "name": "Arm", "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] } ] },
    { "id": "dummy", "name": "Dummy", "components": [ { "type": "RagDollManager" }, { "type": "EnemyHealth", "health": 0 } ],
      "children": [ { "name": "Torso", "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] } ] })"));
  w.step();
  GameObject* target = w.find("Target");
  auto* health = target->getComponent<EnemyHealth>();
  // HitBox, Hitbox and Scifi_HitBox are three separate types. The scene lists no HitBox at all:
  // the two found here were added at run time to the limbs, each pointing back to the health on
  // the root.
  auto zones = target->getComponentsInChildren<HitBox>();
  ASSERT_EQ(zones.size(), 2u);
  for (HitBox* zone : zones) EXPECT_EQ(zone->enemyHealth.get(), health);

  zones[0]->enemyHealth->TakeDamage(12.5f);
  EXPECT_EQ(w.world().log().count("Hit"), 1);
  EXPECT_TRUE(target->getComponent<Animator>()->enabled());
  // 30 - 12.5 - 17.5 is exactly 0, so this checks that reaching zero counts as death, with no need
  // to go below it. The animator must switch off and the bodies turn non-kinematic for the ragdoll
  // to move freely.
  health->TakeDamage(17.5f);
  EXPECT_EQ(w.world().log().count("Enemy Death"), 1);
  EXPECT_FALSE(target->getComponent<Animator>()->enabled());
  for (Rigidbody* body : target->getComponentsInChildren<Rigidbody>()) EXPECT_FALSE(body->isKinematic);
  health->TakeDamage(5.0f);
  EXPECT_EQ(w.world().log().count("Enemy Death"), 1);
  // The shop is in the scene just so that a wrongly paid kill would be noticed.
  EXPECT_EQ(w.find("Shop")->getComponent<InGameBUY>()->killed_Count, 0);
  w.stepSeconds(5.0f);
  EXPECT_TRUE(w.exists("Target"));

  // A target that starts at 0 health ignores the hit: its health doesn't go negative and its body
  // stays kinematic, so it doesn't collapse.
  auto* dummy = w.find("Dummy")->getComponent<EnemyHealth>();
  dummy->TakeDamage(50.0f);
  EXPECT_FLOAT_EQ(dummy->health, 0.0f);
  EXPECT_TRUE(w.find("Dummy")->getComponentInChildren<Rigidbody>()->isKinematic);
}

// The three cases separate the two removal rules. Idleness alone removes the first enemy at 3 s;
// hits every second keep the second one for the whole 8 s; the third is also hit every second, so
// only the distance of 41 m can explain its removal.
TEST(EnemyAutoDespawn, RemovesAnEnemyLeftIdleOrFarBehindAndFreesItsSpawnerPlace) {
  struct Case {
    const char* what;
    float playerDistance;
    float fightEvery;  // seconds between hits; 0 never
    float removedBy;   // seconds; 0 never within the run
  };
  const Case cases[] = {
      {"idle for its maximum", 10.0f, 0.0f, 3.0f},
      {"fighting keeps it", 10.0f, 1.0f, 0.0f},
      {"the player 41 m away: gone at the check of its first frame", 41.0f, 1.0f, 1.0f / 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemiesWorld w;
    // The doubled braces are fmt escapes for single ones in the JSON; the lone {} takes the
    // player's distance. Health of 100000 lets the enemy survive every 1-point hit, so a death
    // can't be mistaken for a despawn.
    ASSERT_TRUE(w.load(fmt::format(R"(
      {{ "name": "Player", "tag": "Player", "transform": {{ "position": [{}, 0, 0] }} }},
      {{ "id": "spawner", "name": "Spawner", "components": [ {{ "type": "EnemySpawner_DeathSpawn", "currentEnemyCount": 1 }} ] }},
      {{ "id": "e", "name": "Enemy", "components": [ {{ "type": "EnemiesHealth", "enemyHP": 100000 }},
          {{ "type": "EnemyDeath_SpawnRefill", "spawner": {{ "ref": "spawner" }} }},
          {{ "type": "EnemyAutoDespawn", "maxIdleTime": 3 }} ] }})",
                                   c.playerDistance)));
    float t = 0.0f, nextHit = c.fightEvery;
    // Zero means still present. Time is added before the check, so a real removal can't be
    // recorded as 0.
    float goneAt = 0.0f;
    while (t < 8.0f && !goneAt) {
      w.step();
      t += w.world().frameTime();
      if (!w.exists("Enemy")) {
        goneAt = t;
        break;
      }
      if (c.fightEvery > 0 && t >= nextHit) {
        w.find("Enemy")->getComponent<EnemiesHealth>()->TakeDamage(1);
        nextHit += c.fightEvery;
      }
    }
    if (c.removedBy == 0.0f) {
      EXPECT_EQ(goneAt, 0.0f);
      EXPECT_EQ(w.find("Spawner")->getComponent<EnemySpawner_DeathSpawn>()->currentEnemyCount, 1);
    } else {
      // The tolerance of 0.02 s is a little more than one frame of 1/60 s.
      EXPECT_NEAR(goneAt, c.removedBy, 0.02f);
      EXPECT_EQ(w.find("Spawner")->getComponent<EnemySpawner_DeathSpawn>()->currentEnemyCount, 0);
    }
  }
}
