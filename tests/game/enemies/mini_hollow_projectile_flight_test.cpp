// The ranged enemy's ball as the level spawns it (the real prefab): a ball launched from inside
// the player's body strikes once, a missed ball falls under gravity and shrinks away once it
// lies still, and the ball is drawn at the size it collides at.
#include "enemies_fixture.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/io/scene_loader.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/mini_hollow_projectile.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace enemies_test;

namespace {

constexpr const char* kBallPrefab = "prefabs/enemies/ranged_projectile.json";
constexpr float kLaunchImpulse = 62.0f;  // what the ranged enemy gives its ball

GameObject* launch(EnemiesWorld& w, const Vector3& from, const Vector3& direction) {
  GameObject* tmpl = loadPrefab(w.engine(), kBallPrefab);
  if (!tmpl) return nullptr;
  GameObject* ball = instantiate(*tmpl, from, Quaternion::identity());
  if (ball) ball->getComponent<Rigidbody>()->addForce(direction * kLaunchImpulse, ForceMode::Impulse);
  return ball;
}

int liveBalls(EnemiesWorld& w) {
  int n = 0;
  for (MiniHollowProjectile* p : w.all<MiniHollowProjectile>())
    if (!p->gameObject().isDestroying()) ++n;
  return n;
}

}  // namespace

TEST(MiniHollowProjectileFlight, ABallLaunchedFromInsideThePlayersBodyHurtsOnce) {
  // An enemy at arm's length has its launch point inside or past the player's capsule.
  struct Case {
    const char* what;
    Vector3 from, direction;
  };
  const Case cases[] = {
      {"inside, flying on through the player", {0, 1.2f, 0.1f}, {0, 0, 1}},
      {"inside, flying back out", {0, 1.2f, 0.3f}, {0, 0, -1}},
      {"at the centre, straight down", {0, 1.0f, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemiesWorld w;
    ASSERT_TRUE(w.load(playerWithHitBodyJson(0, 1, 0) + "," + floorJson()));
    auto* player = w.find("Player")->getComponent<PlayerManager>();
    w.step();
    player->currentPlayerHealth = 100.0f;
    ASSERT_TRUE(launch(w, c.from, c.direction));
    w.stepSeconds(1.0f);
    // One strike: the amount straight off, then the player's own damage (twice the amount 5).
    EXPECT_FLOAT_EQ(player->currentPlayerHealth, 100.0f - 15.0f);
    EXPECT_EQ(liveBalls(w), 0);
  }
}

TEST(MiniHollowProjectileFlight, AMissedBallFallsThenShrinksAwayOnceAtRest) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(floorJson() + R"(, { "name": "Far Wall", "transform": { "position": [0, 2, 12] },
      "components": [ { "type": "BoxCollider", "size": [40, 4, 1] } ] })"));
  w.step();
  const float startY = 1.5f;
  GameObject* ball = launch(w, {0, startY, 0}, {0, 0, 1});
  ASSERT_TRUE(ball);
  const Vector3 drawnScale = ball->transform().localScale();
  float highest = startY;
  bool shrank = false;
  for (int frame = 0; frame < 60 * 8 && liveBalls(w) > 0; ++frame) {
    w.step();
    if (liveBalls(w) == 0) break;
    highest = std::max(highest, ball->transform().position().y);
    if (ball->transform().localScale().x < drawnScale.x * 0.99f) shrank = true;
  }
  // Gravity pulls it down: it never climbs above its launch height (no drifting to the ceiling).
  EXPECT_LE(highest, startY + 0.05f);
  EXPECT_TRUE(shrank) << "the ball should shrink away rather than vanish at once";
  EXPECT_EQ(liveBalls(w), 0) << "a ball at rest should be gone within a few seconds";
  // Untagged floor and wall are not among the tags it bursts on: no impact effect.
  EXPECT_FALSE(w.exists("ProjectileImpact(Clone)"));
}

TEST(MiniHollowProjectileFlight, TheBallIsDrawnAtTheSizeItCollidesAt) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(floorJson()));
  w.step();
  GameObject* ball = launch(w, {0, 5, 0}, {0, 0, 0});
  ASSERT_TRUE(ball);
  w.step();
  auto* renderer = ball->getComponent<MeshRenderer>();
  auto* collider = ball->getComponent<SphereCollider>();
  ASSERT_TRUE(renderer && collider);
  Aabb bounds;
  ASSERT_TRUE(renderer->worldBounds(bounds));
  const float drawnRadius = (bounds.max.x - bounds.min.x) * 0.5f;
  const float collisionRadius = collider->radius * ball->transform().lossyScale().x;
  EXPECT_NEAR(drawnRadius, collisionRadius, 0.01f);
  EXPECT_LT(drawnRadius, 0.2f);
}
