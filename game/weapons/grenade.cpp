#include "game/weapons/grenade.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/hitbox.h"
#include "game/enemies/scifi_hitbox.h"
#include "game/player/player_manager.h"

#include <vector>

using namespace engine;

namespace {

// Explosions reach every layer but the one named "Ignore Raycast".
int blastLayerMask() {
  const int ignore = LayerMask::nameToLayer("Ignore Raycast");
  return ignore >= 0 ? ~(1 << ignore) : Physics::kAllLayers;
}

}  // namespace

void Grenade::start() {
  m_AudioSource = getComponent<AudioSource>();
  countDown = delay;
}

void Grenade::update() {
  countDown -= Time::deltaTime();
  if (countDown <= 0.0f && !exploded) {
    Explode();
    exploded = true;
  }
}

void Grenade::onCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  if (!other) return;
  if (other->compareTag("Ground"))
    playImpact(groundImpact);
  else if (other->compareTag("Walls"))
    playImpact(wallImpact);
}

void Grenade::playImpact(const std::shared_ptr<AudioClip>& clip) {
  AudioSource& source = *m_AudioSource;
  // A new bounce cuts the last clack short and starts its own.
  source.clip = clip;
  source.play();
}

void Grenade::Explode() {
  const Vector3 centre = transform().position();
  if (GameObject* effect = explosionEffect.get()) instantiate(*effect, centre, transform().rotation());

  const int mask = blastLayerMask();
  // Every collider counts on its own: an enemy with three hit zones in the blast is hurt three
  // times, which is what makes a grenade at an enemy's feet deadly.
  // Held as handles: a death in the loop may remove colliders of a later entry.
  std::vector<Ref<Collider>> struck;
  for (Collider* c : Physics::overlapSphere(centre, radius, mask, QueryTriggerInteraction::Ignore))
    struck.emplace_back(c);
  for (const Ref<Collider>& c : struck) {
    if (!c) continue;
    GameObject& go = c->gameObject();
    if (Hitbox* zone = go.getComponent<Hitbox>()) zone->ApplyDamage(damageEnemy);
    if (Scifi_HitBox* zone = go.getComponent<Scifi_HitBox>()) zone->ApplyDamage(damageEnemy);
    if (PlayerManager* player = go.getComponent<PlayerManager>()) {
      player->currentPlayerHealth -= static_cast<float>(damagePlayer);
      player->TakeDamage(damagePlayer);
      player->Hurt();
    }
  }
  // Asked again: the damage above may have turned bodies into ragdolls that now take the push.
  for (Collider* c : Physics::overlapSphere(centre, radius, mask, QueryTriggerInteraction::Ignore)) {
    if (!c) continue;
    if (Rigidbody* body = c->gameObject().getComponent<Rigidbody>())
      body->addExplosionForce(explosionForce, centre, radius, 0.0f, ForceMode::Force);
  }
  destroy(&gameObject());
}

void Grenade::reflect(TypeBuilder<Grenade>& t) {
  t.field("delay", &Grenade::delay);
  t.field("explosionForce", &Grenade::explosionForce);
  t.field("radius", &Grenade::radius);
  t.field("explosionEffect", &Grenade::explosionEffect);
  t.field("groundImpact", &Grenade::groundImpact);
  t.field("wallImpact", &Grenade::wallImpact);
  t.field("m_AudioSource", &Grenade::m_AudioSource);
  t.field("damageEnemy", &Grenade::damageEnemy);
  t.field("damagePlayer", &Grenade::damagePlayer);
  t.field("exploded", &Grenade::exploded);
  t.field("countDown", &Grenade::countDown);
}
