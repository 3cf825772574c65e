/*
 * Launches a projectile copy and then turns the enemy toward the player. The launch needs both
 * references and a body on the copy, but the turn happens whether or not anything was launched.
 */
#include "game/enemies/enemy.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

void Enemy::Shoot() {
  engine::GameObject* tmpl = projectile.get();
  engine::Transform* muzzle = projectilePoint.get();
  if (tmpl && muzzle) {
    if (engine::GameObject* shot =
            engine::instantiate(*tmpl, muzzle->position(), engine::Quaternion::identity())) {
      if (auto* body = shot->getComponent<engine::Rigidbody>()) {
        // Both pushes use the enemy's own axes, not the muzzle's, which supplies only the
        // position. Together 30 forward and 7 up make about 30.8, some 13 degrees above the
        // enemy's forward.
        body->addForce(transform().forward() * kForwardImpulse, engine::ForceMode::Impulse);
        body->addForce(transform().up() * kUpImpulse, engine::ForceMode::Impulse);
      } else {
        engine::Log::warning("Enemy on '{}': the projectile '{}' has no Rigidbody and is not launched",
                             name(), tmpl->name());
      }
    }
  } else {
    engine::Log::warning("Enemy on '{}': projectile or projectilePoint is not set; the shot launches nothing",
                         name());
  }
  // Kept after the launch, because turning first would change the axes used above.
  if (engine::GameObject* target = engine::findWithTag("Player")) {
    player = &target->transform();
    transform().lookAt(target->transform().position());
  }
}

void Enemy::reflect(engine::TypeBuilder<Enemy>& t) {
  t.field("projectile", &Enemy::projectile);
  t.field("player", &Enemy::player);
  t.field("projectilePoint", &Enemy::projectilePoint);
  t.op("Shoot", &Enemy::Shoot);
}
