// The ragdoll: kinematic and animated while alive, limp under physics once dead.
#include "enemies_fixture.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/hitbox.h"
#include "game/enemies/rag_doll_manager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace enemies_test;

TEST(RagDollManager, HoldsTheBodyKinematicWhileAliveAndLetsItFallAtDeath) {
  EnemiesWorld w;
  // The root starts 0.02 m above the floor, so a standing enemy's hips and a fallen one's can be
  // told apart by height alone.
  ASSERT_TRUE(w.load(floorJson() + R"(,
    { "prefab": "prefabs/enemies/melee_enemy.json", "transform": { "position": [0, 0.02, 0] } })"));
  GameObject* melee = w.find("MeleeEnemy");
  ASSERT_NE(melee, nullptr);
  // Someone left a limb dynamic and a zone switched off: the first frame puts them right.
  melee->getComponentsInChildren<Rigidbody>()[3]->isKinematic = false;
  melee->getComponentsInChildren<Collider>()[5]->setEnabled(false);
  w.step();

  // Both lists are fetched once and checked again after the death, so the same bodies and
  // colliders are compared in the two states. The count of 11 keeps the loops from passing on an
  // empty or partial list.
  auto bodies = melee->getComponentsInChildren<Rigidbody>();
  auto colliders = melee->getComponentsInChildren<Collider>();
  ASSERT_EQ(bodies.size(), 11u);
  for (Rigidbody* body : bodies) EXPECT_TRUE(body->isKinematic) << body->gameObject().name();
  for (Collider* collider : colliders) EXPECT_TRUE(collider->enabled()) << collider->gameObject().name();
  auto* animator = melee->getComponent<Animator>();
  EXPECT_TRUE(animator->enabled());
  // A full second of physics passes before the measurement, so a body that was wrongly left to
  // fall would already have dropped below 0.8 m.
  w.stepSeconds(1.0f);
  const float standingHips = melee->transform().find("Hips")->position().y;
  EXPECT_GT(standingHips, 0.8f);  // still on its feet

  // No step runs between this hit and the checks below, so the whole switch to limp has to happen
  // inside the ApplyDamage call.
  melee->getComponentInChildren<Hitbox>()->ApplyDamage(500);
  EXPECT_FALSE(animator->enabled());
  for (Rigidbody* body : bodies) EXPECT_FALSE(body->isKinematic) << body->gameObject().name();
  // The colliders must stay on after death, since they are what the limp body lands on the floor
  // with.
  for (Collider* collider : colliders) EXPECT_TRUE(collider->enabled()) << collider->gameObject().name();
  EXPECT_FALSE(melee->getComponent<NavMeshAgent>()->enabled());

  w.stepSeconds(2.0f);
  const float fallenHips = melee->transform().find("Hips")->position().y;
  EXPECT_LT(fallenHips, 0.5f);   // slumped onto the floor
  EXPECT_GT(fallenHips, -0.1f);  // and not through it
}

TEST(RagDollManager, SwitchesEveryBodyAndColliderOfTheHierarchyOnRequest) {
  EnemiesWorld w;
  // The root has a collider but no Rigidbody, and the hand sits two levels down, so the switches
  // must reach grandchildren: three colliders and two bodies in all.
  ASSERT_TRUE(w.load(R"({ "id": "doll", "name": "Doll", "components": [ { "type": "RagDollManager" },
        { "type": "BoxCollider" } ],
      "children": [ { "name": "Arm", "components": [ { "type": "Rigidbody" }, { "type": "CapsuleCollider" } ],
        "children": [ { "name": "Hand", "components": [ { "type": "Rigidbody" }, { "type": "SphereCollider" } ] } ] } ] })"));
  w.step();
  auto* doll = w.find("Doll")->getComponent<RagDollManager>();
  doll->setColliders_State(false);
  for (Collider* c : w.find("Doll")->getComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());
  // The flag is the isKinematic value itself: false makes the bodies dynamic, while false for the
  // colliders above turns them off.
  doll->setRigidBody_State(false);
  for (Rigidbody* b : w.find("Doll")->getComponentsInChildren<Rigidbody>()) EXPECT_FALSE(b->isKinematic);
  // The colliders are still off from the earlier call, so finding them on afterwards shows that
  // Die itself enabled them.
  doll->Die();  // no animator anywhere: the rest still happens
  for (Collider* c : w.find("Doll")->getComponentsInChildren<Collider>(true)) EXPECT_TRUE(c->enabled());
}

TEST(EnemyPrefabs, LoadCleanlyAndStandOnTheirFeet) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(floorJson() + R"(,
    { "name": "Enemy Detector", "layer": "Player", "transform": { "position": [0, 1, -30] },
      "components": [ { "type": "SphereCollider", "radius": 0.3 } ] },
    { "prefab": "prefabs/enemies/melee_enemy.json", "transform": { "position": [0, 0.02, 0] } },
    { "prefab": "prefabs/enemies/ranged_enemy.json", "transform": { "position": [4, 0.02, 0] } })"));
  w.stepSeconds(0.5f);
  // The whole log is searched, so an error from either prefab, in loading or in the first half
  // second, fails the test; lines of lower levels are let through.
  for (const LogLine& line : w.world().log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  EXPECT_GT(w.find("MeleeEnemy")->transform().find("Hips")->position().y, 0.8f);
  EXPECT_NE(w.find("RangedEnemy")->getComponent<EnemyAI>()->player.get(), nullptr);
}

TEST(RagDollManager, ABodyKilledBeforeItsFirstFrameStaysLimp) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(floorJson() + R"(,
    { "prefab": "prefabs/enemies/melee_enemy.json", "transform": { "position": [0, 0.02, 0] } })"));
  GameObject* melee = w.find("MeleeEnemy");
  // The hit lands before any step, so the first frame runs on an enemy that is already dead. That
  // frame makes a living enemy's bodies kinematic again, and here it must not.
  melee->getComponentInChildren<Hitbox>()->ApplyDamage(500);  // a blast on the frame it appears
  w.step();
  for (Rigidbody* body : melee->getComponentsInChildren<Rigidbody>()) EXPECT_FALSE(body->isKinematic);
}
