/*
 * Runs a thrown ball from launch to removal. The start of a flight resets its state and tests for
 * an overlap with the player, while later hits arrive as collisions; both paths end in the same
 * strike routine, which picks a burst by tag and removes the ball. Meanwhile the per-frame update
 * watches for a ball that has come to rest and shrinks it away. Checks for a pending removal keep
 * one ball from striking twice.
 */
#include "game/enemies/mini_hollow_projectile.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_pool.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/player/player_manager.h"

#include <algorithm>

void MiniHollowProjectile::start() {
  // A pooled ball starts here again in each life: nothing of the last flight carries over.
  stillFor_ = 0.0f;
  fading_ = -1.0f;
  fullScale_ = transform().localScale();
  launchedFrom_ = transform().position();
  // Born inside the player's body: no contact will begin, so this is the strike.
  const engine::SphereCollider* sphere = getComponent<engine::SphereCollider>();
  // Held as the base type so it can be compared with the overlap results, which include the ball's
  // own collider.
  const engine::Collider* own = sphere;
  const engine::Vector3 scale = transform().lossyScale();
  // The largest axis sets the size: a radius of 0.5 under scale (1, 2, 1) searches 1.0. Without a
  // sphere collider a fixed 0.1 is used.
  const float radius = sphere ? sphere->radius * std::max({scale.x, scale.y, scale.z}) : 0.1f;
  for (engine::Collider* c :
       engine::Physics::overlapSphere(transform().position(), radius, engine::Physics::kAllLayers,
                                      engine::QueryTriggerInteraction::Ignore)) {
    // Only the player counts here; scenery overlapped at launch is left to the collision callback.
    if (c == own || !c->gameObject().compareTag("METAL")) continue;
    strike(c->gameObject());
    // Stopping at the first match hurts the player once, even if several of its colliders overlap
    // the ball.
    return;
  }
}

void MiniHollowProjectile::update() {
  // A ball that has already struck may still be updated before it is gone, and must not start or
  // continue a fade.
  if (gameObject().isDestroying()) return;
  const float dt = engine::Time::deltaTime();
  if (fading_ >= 0.0f) {
    fading_ += dt;
    // With fadeTime 0.6, 0.15 seconds into the fade leaves a factor of 0.75. A fadeTime of zero or
    // less gives 0, which avoids the division and removes the ball at once.
    const float left = fadeTime > 0.0f ? std::clamp(1.0f - fading_ / fadeTime, 0.0f, 1.0f) : 0.0f;
    // Scaling from the stored full size keeps the shrink linear; scaling the current size would
    // compound frame by frame.
    transform().setLocalScale(fullScale_ * left);
    if (left <= 0.0f) engine::destroy(gameObject());
    return;
  }
  const engine::Rigidbody* body = getComponent<engine::Rigidbody>();
  if (!body) return;
  // The slow time must be unbroken: one frame at restSpeed or faster sets the count back to zero.
  stillFor_ = body->velocity().magnitude() < restSpeed ? stillFor_ + dt : 0.0f;
  // Zero switches the fade on; shrinking begins with the next update, and a ball that speeds up
  // again still fades.
  if (stillFor_ >= restTime) fading_ = 0.0f;
}

void MiniHollowProjectile::onCollisionEnter(const engine::Collision& collision) {
  if (gameObject().isDestroying()) return;  // two contacts in one step: the first one counts
  if (const engine::GameObject* struck = collision.gameObject()) strike(*struck);
}

// Bursts are placed at the ball's position, so they are made before it is removed. With an
// unlisted tag nothing happens and the ball flies on.
bool MiniHollowProjectile::strike(const engine::GameObject& struck) {
  if (gameObject().isDestroying()) return false;
  const bool hurtsPlayer = struck.compareTag("METAL");
  if (hurtsPlayer)
    burst(impactEffect, kPlayerHitEffectLifetime);
  else if (struck.compareTag("Metal"))
    burst(wallEffect, kSceneryEffectLifetime);
  else if (struck.compareTag("Barrel"))
    burst(barrelEffect, kSceneryEffectLifetime);
  else if (struck.compareTag("Boxes"))
    burst(woodenEffect, kSceneryEffectLifetime);
  else
    return false;
  engine::destroy(gameObject());
  // The player's reaction comes last, so the ball is gone even if the player's side fails.
  if (hurtsPlayer) hurtPlayer();
  return true;
}

void MiniHollowProjectile::hurtPlayer() {
  PlayerManager* target = playerManager.get();
  // The linked manager takes precedence; the level's instance is only the fallback.
  if (!target) target = PlayerManager::Instance.get().get();
  if (!target) {
    engine::Log::warning("MiniHollowProjectile on '{}': no PlayerManager to hurt", name());
    return;
  }
  target->currentPlayerHealth -= static_cast<float>(damageAmount);
  target->TakeDamageFrom(damageAmount, launchedFrom_);
}

void MiniHollowProjectile::burst(const engine::Ref<engine::GameObject>& effect, float lifetime) {
  engine::GameObject* tmpl = effect.get();
  // An unset effect just means no burst; the caller still removes the ball.
  if (!tmpl) return;
  if (engine::GameObject* copy =
          engine::spawnPooled(*tmpl, transform().position(), engine::Quaternion::identity()))
    engine::destroy(copy, lifetime);
}

void MiniHollowProjectile::prewarmEffects(size_t count) const {
  // Four slots suffice, one for each effect field. If wall and barrel share a prefab, its pool is
  // filled by count once, not twice.
  const engine::GameObject* done[4] = {};
  size_t n = 0;
  for (const engine::Ref<engine::GameObject>* effect :
       {&impactEffect, &wallEffect, &woodenEffect, &barrelEffect}) {
    const engine::GameObject* tmpl = effect->get();
    if (!tmpl || std::find(done, done + n, tmpl) != done + n)
      continue;  // one prefab often serves several tags
    done[n++] = tmpl;
    engine::prewarmPool(*tmpl, count);
  }
}

// The flight's own state is left out, since start() sets it anew.
void MiniHollowProjectile::reflect(engine::TypeBuilder<MiniHollowProjectile>& t) {
  t.field("impactEffect", &MiniHollowProjectile::impactEffect);
  t.field("wallEffect", &MiniHollowProjectile::wallEffect);
  t.field("woodenEffect", &MiniHollowProjectile::woodenEffect);
  t.field("barrelEffect", &MiniHollowProjectile::barrelEffect);
  t.field("damageAmount", &MiniHollowProjectile::damageAmount);
  t.field("playerManager", &MiniHollowProjectile::playerManager);
  t.field("restSpeed", &MiniHollowProjectile::restSpeed);
  t.field("restTime", &MiniHollowProjectile::restTime);
  t.field("fadeTime", &MiniHollowProjectile::fadeTime);
}
