// The melee skeleton driven by its real animator controller on a baked navigation mesh: its
// states move through idle, walking, following and attacking and back as the player comes and
// goes; its event handlers swing it round to the player and pick footsteps without repeats;
// its blade hurts on each entry; bad waypoint data is reported once and leaves it standing.
#include "enemies_fixture.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_ai_script.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/enemies/enemy_projectile.h"
#include "game/enemies/melee_state_behaviours.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace enemies_test;

namespace {

// The skeleton at (0, 0, -10) facing +Z; the player far off at (0, 0.92, 18); two waypoints
// (unless `waypoints` says otherwise: "none" leaves the object out, "empty" gives it no child).
std::string meleeScene(const std::string& waypoints = "two") {
  std::string route;
  if (waypoints == "two")
    route = R"(, { "name": "Route", "tag": "WayPoints", "children": [
        { "name": "A", "transform": { "position": [-8, 0, -12] } },
        { "name": "B", "transform": { "position": [8, 0, -12] } } ] })";
  else if (waypoints == "empty")
    route = R"(, { "name": "Route", "tag": "WayPoints" })";
  return floorJson() + "," + playerJson(0, 0.92f, 18) + route + R"(,
    { "prefab": "prefabs/enemies/melee_enemy.json", "transform": { "position": [0, 0, -10] },
      "overrides": { "EnemyAutoDespawn": { "maxDistance": 1000, "maxIdleTime": 1000 } } })";
}

struct MeleeWorld {
  EnemiesWorld w;
  explicit MeleeWorld(const std::string& waypoints = "two") {
    EXPECT_TRUE(w.load(meleeScene(waypoints)));
    EXPECT_TRUE(NavMeshSystem::of(&w.engine())->bakeNow());
  }
  GameObject& enemy() { return *w.find("MeleeEnemy"); }
  Animator& animator() { return *enemy().getComponent<Animator>(); }
  NavMeshAgent& agent() { return *enemy().getComponent<NavMeshAgent>(); }
  Transform& player() { return w.find("Player")->transform(); }
  std::string state() { return std::string(animator().currentStateName()); }
  // Steps until the animator plays `state` (blend finished), at most `seconds`.
  bool reach(const char* state, float seconds) {
    return w.world().stepUntil([&] { return this->state() == state && !animator().isInTransition(); },
                               seconds);
  }
};

}  // namespace

TEST(MeleeStateBehaviours, MoveThroughIdleWalkingFollowingAttackingAndBackAsThePlayerComesAndGoes) {
  MeleeWorld m;
  m.w.step();
  EXPECT_EQ(m.state(), "Idle");
  // 28 m away: after 5 s of idling it patrols, toward the first waypoint.
  m.w.stepSeconds(4.8f);
  EXPECT_EQ(m.state(), "Idle");
  ASSERT_TRUE(m.reach("Walking", 0.6f));
  EXPECT_TRUE(m.animator().getBool("isPetrolling"));
  EXPECT_NEAR(m.agent().destination().x, -8.0f, 1e-3f);
  m.w.stepSeconds(1.0f);
  EXPECT_GT(Vector3::distance(m.enemy().transform().position(), {0, 0, -10}), 0.3f);  // it walks

  // The player comes within chaseRange (10 m): it runs at the player.
  m.player().setPosition({0, 0.92f, -1});
  ASSERT_TRUE(m.reach("Following", 1.0f));
  m.w.step();
  EXPECT_NEAR(m.agent().destination().z, -1.0f, 0.05f);

  // Within 8 m it attacks, and keeps attacking while the player stays within 3 m.
  m.player().setPosition(m.enemy().transform().position() + Vector3{0, 0.92f, 2});
  ASSERT_TRUE(m.reach("Attacking", 2.0f));
  m.w.stepSeconds(1.0f);
  EXPECT_EQ(m.state(), "Attacking");

  // The player leaves: back to following, and the chase goes on after the player.
  m.player().setPosition({6, 0.92f, 12});
  ASSERT_TRUE(m.reach("Following", 1.0f));
  m.w.step();
  EXPECT_NEAR(m.agent().destination().x, 6.0f, 0.05f);
  m.w.stepSeconds(2.0f);
  EXPECT_LT(Vector3::distance(m.enemy().transform().position(), {6, 0, 12}),
            Vector3::distance(Vector3{0, 0, -5}, Vector3{6, 0, 12}));
}

TEST(MeleeStateBehaviours, APatrolEndsAfterFifteenSecondsOfWalking) {
  MeleeWorld m;
  ASSERT_TRUE(m.reach("Walking", 6.0f));
  m.w.stepSeconds(14.5f);
  EXPECT_EQ(m.state(), "Walking");
  ASSERT_TRUE(m.reach("Idle", 1.0f));
  EXPECT_FALSE(m.animator().getBool("isPetrolling"));
}

TEST(MeleeStateBehaviours, BadWaypointsAreReportedOnceAndTheEnemyStandsStill) {
  for (const char* waypoints : {"none", "empty"}) {
    SCOPED_TRACE(waypoints);
    MeleeWorld m(waypoints);
    // Two patrols: the report comes once.
    m.w.stepSeconds(5.5f + 15.5f + 5.5f);
    EXPECT_EQ(m.w.world().log().countContaining("walkingBehaviour on 'MeleeEnemy'"), 1);
    EXPECT_EQ(m.w.world().log().countContaining(std::string(waypoints) == "empty"
                                                    ? "('Route') has no children"
                                                    : "no object tagged \"WayPoints\""),
              1);
    Vector3 stand = m.enemy().transform().position();
    stand.y = 0;  // the agent settles onto the mesh surface
    EXPECT_LT(Vector3::distance(stand, {0, 0, -10}), 0.05f);
  }
}

TEST(EnemyAIScript, TheSwingTurnsTheEnemyToThePlayerAndRefreshesItsIdleTimer) {
  MeleeWorld m;
  m.w.step();
  auto* script = m.enemy().getComponent<EnemyAIScript>();
  auto* despawn = m.enemy().getComponent<EnemyAutoDespawn>();
  m.player().setPosition({-6, 0.92f, -4});  // behind and to the left
  despawn->idleTimer = 20.0f;
  script->Shoot();
  const Vector3 toPlayer = (m.player().position() - m.enemy().transform().position()).normalized();
  EXPECT_NEAR(Vector3::dot(m.enemy().transform().forward(), toPlayer), 1.0f, 1e-4f);
  EXPECT_EQ(despawn->idleTimer, 0.0f);

  // The same through the attack clip's events while it plays.
  m.player().setPosition(m.enemy().transform().position() + Vector3{0, 0.92f, 2});
  m.animator().play("Attacking");
  m.w.step();
  despawn->idleTimer = 20.0f;
  m.w.stepSeconds(1.0f);
  EXPECT_LT(despawn->idleTimer, 1.0f);
}

TEST(EnemyAIScript, TheNoRepeatPickAlternatesTwoClipsAndCopesWithOneOrNone) {
  struct Case {
    int clips;
    bool alternates;
  };
  for (const Case c : {Case{2, true}, Case{1, false}, Case{0, false}}) {
    SCOPED_TRACE(fmt::format("{} clips", c.clips));
    MeleeWorld m;
    m.w.step();
    auto* script = m.enemy().getComponent<EnemyAIScript>();
    script->FootSteps_.resize(static_cast<size_t>(c.clips));
    std::vector<AudioClip*> front;
    for (int i = 0; i < 6; ++i) {
      script->RandomFT();
      front.push_back(script->FootSteps_.empty() ? nullptr : script->FootSteps_[0].get());
    }
    for (size_t i = 1; i < front.size(); ++i) EXPECT_EQ(front[i] != front[i - 1], c.alternates);
  }
}

TEST(EnemyProjectile, EveryEntryOfThePlayerHurtsByTheSameAmountAndOthersAreIgnored) {
  MeleeWorld m;
  m.w.step();
  auto* blade = m.enemy().getComponentInChildren<EnemyProjectile>();
  ASSERT_NE(blade, nullptr);
  EXPECT_GE(blade->damageAmount, 5);
  EXPECT_LE(blade->damageAmount, 9);
  PlayerManager& health = *m.w.find("Player")->getComponent<PlayerManager>();
  auto* playerCollider = m.w.find("Player")->getComponent<Collider>();
  auto* floor = m.w.find("Floor")->getComponent<Collider>();
  blade->onTriggerEnter(*floor);
  EXPECT_EQ(health.currentPlayerHealth, 100.0f);
  for (int hit = 1; hit <= 3; ++hit) {
    blade->onTriggerEnter(*playerCollider);
    EXPECT_EQ(health.currentPlayerHealth,
              100.0f - 2.0f * blade->damageAmount * hit);  // the player takes double
  }
}
