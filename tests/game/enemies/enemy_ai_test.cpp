// The patrol-chase-attack enemy: its per-frame decision, its patrol points, its attack period
// and its own health.
#include "enemies_fixture.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/mini_hollow_projectile.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace enemies_test;

namespace {

struct AiScene {
  float sightRange = 8.0f;
  float attackRange = 3.0f;
  float walkPointRange = 6.0f;
  float timeBetweenAttacks = 0.5f;
  Vector3 player{2, 0.5f, 7};  // 5 m in front of the enemy
  std::string floorLayer = "Default";
  bool agent = true;
};

// The enemy at (2, 0.5, 2) facing +Z, half a metre over a floor; the player's detector sphere on
// the layer "Player"; whatIsGround is the layer "Default", whatIsPlayer the layer "Player".
std::string aiScene(const AiScene& s) {
  return floorJson("Floor", 0.0f, s.floorLayer) +
         fmt::format(R"(,
    {{ "name": "Enemy Detector", "layer": "Player", "transform": {{ "position": [{}, {}, {}] }},
      "components": [ {{ "type": "SphereCollider", "radius": 0.3 }} ] }},
    {{ "id": "enemy", "name": "Enemy", "transform": {{ "position": [2, 0.5, 2] }},
      "components": [
        {{ "type": "Animator", "controller": "anim/enemy_ai.controller.json" }},
        {}
        {{ "type": "EnemyAI", "EnemyAi": {{ "ref": "enemy" }}, "whatIsGround": 1, "whatIsPlayer": 256,
          "sightRange": {}, "attackRange": {}, "walkPointRange": {}, "timeBetweenAttacks": {},
          "projectile": "prefabs/enemies/ranged_projectile.json", "projectilePoint": {{ "ref": "enemy/Muzzle" }} }} ],
      "children": [ {{ "name": "Muzzle", "transform": {{ "position": [0, 1, 0.8] }} }} ] }})",
                     s.player.x, s.player.y, s.player.z, s.agent ? R"({ "type": "NavMeshAgent" },)" : "",
                     s.sightRange, s.attackRange, s.walkPointRange, s.timeBetweenAttacks);
}

struct AiWorld {
  EnemiesWorld w;
  explicit AiWorld(const AiScene& s = {}) { EXPECT_TRUE(w.load(aiScene(s))); }
  EnemyAI& ai() { return *w.find("Enemy")->getComponent<EnemyAI>(); }
  Animator& animator() { return *w.find("Enemy")->getComponent<Animator>(); }
  NavMeshAgent& agent() { return *w.find("Enemy")->getComponent<NavMeshAgent>(); }
  size_t projectiles() { return w.active<MiniHollowProjectile>().size(); }
};

void expectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(EnemyAI, DecidesEachFrameFromTheSightAndAttackSpheres) {
  enum class Action { Patrol, Chase, Attack, None };
  struct Case {
    float sight, attack;
    Action action;
  };
  // The player is 5 m away.
  const Case cases[] = {
      {3, 1, Action::Patrol}, {8, 2, Action::Chase}, {8, 6, Action::Attack}, {3, 6, Action::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("sight {} attack {}", c.sight, c.attack));
    AiScene s;
    s.sightRange = c.sight;
    s.attackRange = c.attack;
    AiWorld a(s);
    a.w.step();
    EXPECT_EQ(a.ai().playerInsightRange, c.sight > 5);
    EXPECT_EQ(a.ai().playerInattackRange, c.attack > 5);
    EXPECT_EQ(a.animator().getBool("ispetrolling"), c.action == Action::Patrol);
    EXPECT_EQ(a.animator().getBool("isRunning"), c.action == Action::Chase);
    EXPECT_EQ(a.animator().getBool("isAttacking"), c.action == Action::Attack);
    EXPECT_EQ(a.projectiles(), c.action == Action::Attack ? 1u : 0u);
    switch (c.action) {
      case Action::Patrol:
        expectNear(a.agent().destination(), a.ai().walkPoint);
        break;
      case Action::Chase:
        expectNear(a.agent().destination(), s.player);
        break;
      case Action::Attack:
        // Where it stood when it decided (the agent then settles it onto the mesh).
        expectNear(a.agent().destination(), {2, 0.5f, 2}, 0.01f);
        break;
      case Action::None:
        EXPECT_FALSE(a.ai().walkPointSet);
        expectNear(a.agent().destination(), Vector3{});
        break;
    }
  }
}

TEST(EnemyAI, ChasesThePlayersCurrentPositionAndStopsToAttackInRange) {
  AiWorld a;
  a.w.step();
  Transform& player = a.w.find("Enemy Detector")->transform();
  player.setPosition({-1, 0.5f, 6});
  a.w.step();
  expectNear(a.agent().destination(), {-1, 0.5f, 6});
  EXPECT_EQ(a.projectiles(), 0u);

  player.setPosition({2, 2.5f, 4});  // within 3 m, above the enemy
  a.w.step();
  EXPECT_EQ(a.projectiles(), 1u);
  const Vector3 stand = a.w.find("Enemy")->transform().position();
  EXPECT_NEAR(a.agent().destination().x, stand.x, 0.05f);
  EXPECT_NEAR(a.agent().destination().z, stand.z, 0.05f);
  // It turns to the player but stays upright: a pitched body launched over the player's head.
  const Transform& enemy = a.w.find("Enemy")->transform();
  Vector3 toPlayer = player.position() - enemy.position();
  toPlayer.y = 0;
  EXPECT_NEAR(Vector3::dot(enemy.forward(), toPlayer.normalized()), 1.0f, 1e-2f);
  EXPECT_NEAR(enemy.up().y, 1.0f, 1e-3f);
}

TEST(EnemyAI, KeepsOnlyPatrolPointsWithItsGroundBelowThem) {
  struct Case {
    const char* what;
    std::string floorLayer;
    bool groundCounts;
  };
  const Case cases[] = {{"ground of its ground layers", "Default", true},
                        {"a floor of another layer", "Walls", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiScene s;
    s.agent = false;
    EnemiesWorld w;
    // Ground only east of x = 2, so about half of the square around the enemy has none.
    ASSERT_TRUE(w.load(aiScene(s) + fmt::format(R"(, {{ "name": "EastFloor", "layer": "{}",
        "transform": {{ "position": [12, -0.5, 0] }}, "components": [ {{ "type": "BoxCollider", "size": [20, 1, 40] }} ] }})",
                                                c.floorLayer)));
    w.find("Floor")->setActive(false);
    auto* ai = w.find("Enemy")->getComponent<EnemyAI>();
    int kept = 0;
    for (int draw = 0; draw < 40; ++draw) {
      ai->walkPointSet = false;
      ai->SearchWalkPoint();
      const Vector3 p = ai->walkPoint;
      EXPECT_NEAR(p.y, 0.5f, 1e-5f);  // the point is stored whether it counts or not
      EXPECT_LE(std::abs(p.x - 2.0f), s.walkPointRange);
      EXPECT_LE(std::abs(p.z - 2.0f), s.walkPointRange);
      EXPECT_EQ(ai->walkPointSet, c.groundCounts && p.x > 2.0f) << p.x;
      kept += ai->walkPointSet;
    }
    if (c.groundCounts) {
      EXPECT_GT(kept, 5);
    }
  }
}

TEST(EnemyAI, PatrolsToItsPointUntilWithinOneMetreAndDrawsAgainWhenRejected) {
  AiScene s;
  s.sightRange = 1;
  s.attackRange = 1;
  s.floorLayer = "Walls";  // no ground of its own layers anywhere
  AiWorld a(s);
  a.w.step();
  EXPECT_TRUE(a.animator().getBool("ispetrolling"));
  EXPECT_FALSE(a.ai().walkPointSet);
  const Vector3 rejected = a.ai().walkPoint;
  a.w.step();
  EXPECT_NE(a.ai().walkPoint.x, rejected.x);       // drawn again on the next patrolling frame
  expectNear(a.agent().destination(), Vector3{});  // a rejected point is never walked to

  const Vector3 here = a.w.find("Enemy")->transform().position();
  a.ai().walkPoint = here + Vector3(3, 0, 0);
  a.ai().walkPointSet = true;
  a.ai().Patroling();
  EXPECT_TRUE(a.ai().walkPointSet);
  expectNear(a.agent().destination(), here + Vector3(3, 0, 0));
  a.ai().walkPoint = here + Vector3(0.6f, 0, 0.7f);  // 0.92 m away: reached as soon as it is set
  a.ai().Patroling();
  EXPECT_FALSE(a.ai().walkPointSet);
  expectNear(a.agent().destination(), here + Vector3(0.6f, 0, 0.7f));
}

TEST(EnemyAI, LaunchesOneProjectilePerAttackPeriodTowardThePlayersChest) {
  AiScene s;
  s.attackRange = 6.0f;
  s.timeBetweenAttacks = 0.5f;
  s.agent = false;  // it stands where it is put, so its muzzle stays put too
  AiWorld a(s);
  a.w.step();
  ASSERT_EQ(a.projectiles(), 1u);
  MiniHollowProjectile* first = a.w.active<MiniHollowProjectile>()[0];
  expectNear(first->transform().position(), a.w.find("Enemy/Muzzle")->transform().position());
  EXPECT_NEAR(Quaternion::angle(first->transform().rotation(), Quaternion::identity()), 0.0f, 1e-3f);
  a.w.step(3);
  const Vector3 velocity = first->getComponent<Rigidbody>()->velocity();
  // An impulse of 62 on a 2 kg ball, from the muzzle (2, 1.5, 2.8) toward the chest 0.3 m over
  // the player's origin (2, 0.8, 7): slightly down, where the old forward launch flew level.
  const Vector3 aim = (Vector3(2, 0.8f, 7) - Vector3(2, 1.5f, 2.8f)).normalized();
  EXPECT_NEAR(velocity.z, 31.0f * aim.z, 0.5f);
  EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);
  EXPECT_LT(velocity.y, -4.0f);

  a.w.stepSeconds(0.4f);  // 0.47 s after the first launch
  EXPECT_EQ(a.projectiles(), 1u);
  a.w.stepSeconds(0.1f);
  EXPECT_EQ(a.projectiles(), 2u);
  a.w.stepSeconds(0.5f);
  EXPECT_EQ(a.projectiles(), 3u);
}

TEST(EnemyAI, HurtsThenDiesAndIsRemovedFourSecondsLater) {
  AiScene s;
  s.sightRange = 1;
  s.attackRange = 1;
  AiWorld a(s);
  a.w.step();
  a.ai().TakeDamage(50);
  EXPECT_TRUE(a.animator().getBool("Damage"));
  EXPECT_FALSE(a.animator().getBool("Death"));
  a.w.step();
  a.ai().TakeDamage(50);
  EXPECT_EQ(a.ai().enemyHP, 0);
  EXPECT_TRUE(a.animator().getBool("Death"));
  a.w.stepSeconds(3.9f);
  EXPECT_TRUE(a.w.exists("Enemy"));
  a.ai().TakeDamage(50);  // a later hit schedules a later removal; the first one stands
  a.w.stepSeconds(0.2f);
  EXPECT_FALSE(a.w.exists("Enemy"));
}
