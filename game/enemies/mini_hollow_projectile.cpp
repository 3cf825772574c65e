#include "game/enemies/mini_hollow_projectile.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collision.h"
#include "game/player/player_manager.h"

void MiniHollowProjectile::onCollisionEnter(const engine::Collision& collision) {
  if (gameObject().isDestroying()) return;  // two contacts in one step: the first one counts
  const engine::GameObject* struck = collision.gameObject();
  if (!struck) return;
  const bool hurtsPlayer = struck->compareTag("METAL");
  if (hurtsPlayer) burst(impactEffect, kPlayerHitEffectLifetime);
  else if (struck->compareTag("Metal")) burst(wallEffect, kSceneryEffectLifetime);
  else if (struck->compareTag("Barrel")) burst(barrelEffect, kSceneryEffectLifetime);
  else if (struck->compareTag("Boxes")) burst(woodenEffect, kSceneryEffectLifetime);
  else return;
  engine::destroy(gameObject());
  // The player's reaction comes last, so the ball is gone even if the player's side fails.
  if (hurtsPlayer) hurtPlayer();
}

void MiniHollowProjectile::hurtPlayer() {
  PlayerManager* target = playerManager.get();
  if (!target) target = PlayerManager::Instance.get().get();
  if (!target) {
    engine::Log::warning("MiniHollowProjectile on '{}': no PlayerManager to hurt", name());
    return;
  }
  target->currentPlayerHealth -= static_cast<float>(damageAmount);
  target->TakeDamage(damageAmount);
}

void MiniHollowProjectile::burst(const engine::Ref<engine::GameObject>& effect, float lifetime) {
  engine::GameObject* tmpl = effect.get();
  if (!tmpl) return;
  if (engine::GameObject* copy = engine::instantiate(*tmpl, transform().position(), engine::Quaternion::identity()))
    engine::destroy(copy, lifetime);
}

void MiniHollowProjectile::reflect(engine::TypeBuilder<MiniHollowProjectile>& t) {
  t.field("impactEffect", &MiniHollowProjectile::impactEffect);
  t.field("wallEffect", &MiniHollowProjectile::wallEffect);
  t.field("woodenEffect", &MiniHollowProjectile::woodenEffect);
  t.field("barrelEffect", &MiniHollowProjectile::barrelEffect);
  t.field("damageAmount", &MiniHollowProjectile::damageAmount);
  t.field("playerManager", &MiniHollowProjectile::playerManager);
}
