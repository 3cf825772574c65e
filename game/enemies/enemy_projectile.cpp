/*
 * Deals contact damage to the player. start() fixes the damage of this weapon, and each accepted
 * trigger entry then runs through blood, damage and sound in that order. A missing effect, player
 * manager or audio source skips its own step and leaves the others working.
 */
#include "game/enemies/enemy_projectile.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/common/sound_pick.h"
#include "game/player/player_manager.h"

void EnemyProjectile::start() {
  m_AudioSource = getComponent<engine::AudioSource>();
  // The upper bound is exclusive: 5 and 10 give 5 to 9. Any damageAmount set in the scene is
  // overwritten here.
  damageAmount = engine::Random::range(damageMin, damageMax);
}

void EnemyProjectile::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (engine::GameObject* tmpl = bloodImpactEffect.get()) {
    // The burst appears at the weapon's own position, not at the point of contact.
    if (engine::GameObject* blood =
            engine::instantiate(*tmpl, transform().position(), engine::Quaternion::identity()))
      engine::destroy(blood, kBloodLifetime);
  }
  PlayerManager* target = playerManager.get();
  // Looked up on each hit and not stored, so the reference set on this object keeps its priority.
  if (!target) target = PlayerManager::Instance.get().get();
  if (target) {
    target->TakeDamage(damageAmount);
    target->Hurt();
  } else {
    engine::Log::warning("EnemyProjectile on '{}': no PlayerManager to hurt", name());
  }
  swordAttack();
}

void EnemyProjectile::swordAttack() {
  engine::AudioSource* source = m_AudioSource.get();
  if (!source) return;
  // The pick gives no clip when there is nothing to play, hence the test before playing.
  if (std::shared_ptr<engine::AudioClip> clip = pickWithoutRepeat(SwordAttack)) source->playOneShot(clip);
}

void EnemyProjectile::reflect(engine::TypeBuilder<EnemyProjectile>& t) {
  t.field("bloodImpactEffect", &EnemyProjectile::bloodImpactEffect);
  t.field("damageMin", &EnemyProjectile::damageMin);
  t.field("damageMax", &EnemyProjectile::damageMax);
  t.field("damageAmount", &EnemyProjectile::damageAmount);
  t.field("SwordAttack", &EnemyProjectile::SwordAttack);
  t.field("m_AudioSource", &EnemyProjectile::m_AudioSource);
  t.field("playerManager", &EnemyProjectile::playerManager);
  t.op("swordAttack", &EnemyProjectile::swordAttack);
}
