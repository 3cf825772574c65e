// Hit zones scale a weapon's damage, round it half to even and forward it to the enemy's health.
#include "weapons_fixture.h"

#include "engine/anim/animator.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/hitbox.h"
#include "game/enemies/scifi_hitbox.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace weapons_test;

TEST(HitZone, ScalesAndRoundsHalvesToEven) {
  struct Case {
    float multiplier;
    int base;
    int dealt;
  };
  // Zero deals nothing, and a negative multiplier heals: -0.5 x 5 = -2.5 rounds to -2, so health
  // rises from 100 to 102.
  const Case cases[] = {{1.5f, 15, 22}, {1.5f, 17, 26}, {1.5f, 16, 24},  {1.0f, 29, 29},
                        {0.0f, 40, 0},  {-0.5f, 5, -2}, {2.0f, 111, 222}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} x {}", c.multiplier, c.base));
    // A new world per case starts both enemies at the default 100 health, which the expectations
    // below subtract from.
    WeaponsWorld w;
    GameObject* melee = w.world().create("Melee");
    auto* health = melee->addComponent<EnemiesHealth>();
    auto* zone = melee->addComponent<Hitbox>();
    zone->enemyHealth = health;
    zone->damageMultiplier = c.multiplier;
    zone->ApplyDamage(c.base);
    EXPECT_EQ(health->enemyHP, 100 - c.dealt);

    GameObject* soldier = w.world().create("Soldier");
    auto* soldierHealth = soldier->addComponent<EnemyDamage>();
    auto* soldierZone = soldier->addComponent<Scifi_HitBox>();
    soldierZone->enemyHealth = soldierHealth;
    soldierZone->damageMultiplier = c.multiplier;
    soldierZone->ApplyDamage(c.base);
    EXPECT_EQ(soldierHealth->enemyHP, 100 - c.dealt);
  }
}

TEST(HitZone, AKillingHitIsNotClampedAndTheDeadTakeNoMore) {
  WeaponsWorld w;
  GameObject* melee = w.world().create("Melee");
  auto* health = melee->addComponent<EnemiesHealth>();
  auto* zone = melee->addComponent<Hitbox>();
  zone->enemyHealth = health;
  health->enemyHP = 5;
  zone->ApplyDamage(22);
  // 5 - 22 = -17 is stored as it is; the second hit would give -39 if the dead still took damage.
  EXPECT_EQ(health->enemyHP, -17);
  EXPECT_TRUE(health->isDead);
  zone->ApplyDamage(22);
  EXPECT_EQ(health->enemyHP, -17);
}

TEST(HitZone, AnEnemyStartingWithoutHealthIgnoresHits) {
  WeaponsWorld w;
  auto* health = w.world().create("Melee")->addComponent<EnemiesHealth>();
  // Health set to zero directly does not count as a death, so isDead stays false and the hit is
  // dropped before any subtraction.
  health->enemyHP = 0;
  health->TakeDamage(30);
  EXPECT_EQ(health->enemyHP, 0);
  EXPECT_FALSE(health->isDead);
}

TEST(HitZone, ASoldierThatSurvivesFlinchesAndOneThatDiesDoesNot) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(R"({ "objects": [
      { "id": "soldier", "name": "Soldier", "components": [
          { "type": "Animator", "controller": "anim/soldier.controller.json" },
          { "type": "EnemyDamage", "enemyHP": 30, "SciFi_Animation": { "ref": "soldier" } },
          { "type": "Scifi_HitBox", "enemyHealth": { "ref": "soldier" } } ] } ] })"));
  GameObject* soldier = w.find("Soldier");
  auto* animator = soldier->getComponent<Animator>();
  auto* zone = soldier->getComponent<Scifi_HitBox>();
  // 30 - 20 leaves 10, so the soldier lives and flinches; the second hit takes it to -10.
  zone->ApplyDamage(20);
  EXPECT_TRUE(animator->getBool("Damage"));
  // Clears the first flinch, which would otherwise still be set when the killing hit is checked.
  animator->resetTrigger("Damage");
  zone->ApplyDamage(20);
  EXPECT_TRUE(soldier->getComponent<EnemyDamage>()->isDead);
  EXPECT_FALSE(animator->getBool("Damage"));
}
