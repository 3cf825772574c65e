/*
 * update() picks a slightly scattered aim, finds the first thing in the way that is not the
 * soldier and, when that is tagged "Player", starts EnemyFire() as a routine. EnemyFire() raises
 * isFiring on entry and lowers it after its final wait, which spaces the shots out. SpawnTrail()
 * hands the bullet trail to a routine of its own, so its flight does not hold up the shot
 * sequence. References are looked up again after a wait, because their objects may be gone by
 * then.
 */
#include "game/enemies/solider_enemy_ai.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/image.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/player/player_manager.h"

using engine::Vector3;

// A value set for m_fire beforehand does not last: it is replaced by the lookup on the soldier's
// own object.
void SoliderEnemyAi::start() { m_fire = getComponent<engine::AudioSource>(); }

PlayerManager* SoliderEnemyAi::target() const {
  // An explicitly set player wins over the class-wide one. The result can still be null, so
  // callers test it.
  if (PlayerManager* p = playerManager.get()) return p;
  // A soldier made from a template cannot point into the scene: it takes the level's player.
  return PlayerManager::Instance.get().get();
}

void SoliderEnemyAi::update() {
  PlayerManager* player = target();
  if (player && player->currentPlayerHealth == 0.0f) {
    isFiring = false;
  } else if (isFiring) {
    return;
  }

  // The offsets follow the world axes, not the soldier's own. Facing along z, an x offset of 0.09
  // turns the aim by about 5 degrees; facing along x, it only changes the vector's length.
  const float sx = engine::Random::range(-spread, spread);
  const float sy = engine::Random::range(-spread, spread);
  Vector3 aim = transform().forward();
  aim.x += sx;
  aim.y += sy;

  engine::RaycastHit hit;
  if (!firstHitBeyondSelf(transform().position(), aim, hit)) return;
  engine::Transform* hitTransform = hit.transform();
  if (!hitTransform) return;
  hitTag = hitTransform->gameObject().tag();
  if (hitTag != "Player") {
    // EnemyFire() sets this flag and does not clear it, so the firing animation state ends here,
    // once a later ray meets something else. A ray that meets nothing leaves the flag as it is.
    if (engine::Animator* a = SciFi_Animation.get()) a->setBool("isFiring", false);
    return;
  }
  // Point, normal and transform are handed over by value, because the routine outlives this call
  // and its local hit.
  startRoutine(EnemyFire(hit.point, hit.normal, hitTransform));
}

bool SoliderEnemyAi::firstHitBeyondSelf(const Vector3& origin, const Vector3& direction,
                                        engine::RaycastHit& out) const {
  const engine::Transform& self = transform();
  // The loop stops at the first foreign hit in the list, so it relies on raycastAll() returning
  // the nearest hit first.
  for (engine::RaycastHit& hit : engine::Physics::raycastAll(origin, direction)) {
    const engine::GameObject* go = hit.gameObject();
    if (!go) continue;
    if (go->transform().isChildOf(self)) continue;  // the soldier's own limbs and rifle
    out = hit;
    return true;
  }
  return false;
}

// Runs without a pause from the flag to the hurt overlay, then waits twice. With the default
// fireRate of 1 s the sequence lasts about 0.22 + 1 = 1.22 s.
engine::Routine SoliderEnemyAi::EnemyFire(Vector3 hitPoint, Vector3 hitNormal,
                                          engine::Ref<engine::Transform> hitTransform) {
  isFiring = true;
  if (auto* despawn = getComponentInParent<EnemyAutoDespawn>()) despawn->idleTimer = 0.0f;

  if (engine::AudioSource* source = m_fire.get()) {
    source->clip = fireSound;
    source->play();
  }
  if (engine::ParticleSystem* flash = muzzleFlash.get()) flash->play();
  if (engine::Animator* a = SciFi_Animation.get()) a->setBool("isFiring", true);

  // Without a firePoint the trail starts at the soldier's own position.
  const Vector3 muzzle = firePoint ? firePoint->position() : transform().position();
  SpawnTrail(muzzle, hitPoint);

  PlayerManager* player = target();
  if (player) player->TakeDamage(engine::Random::range(damageMin, damageMax));

  if (engine::GameObject* blood = BloodImpact.get()) {
    const engine::Quaternion facing = engine::Quaternion::lookRotation(hitNormal);
    if (engine::GameObject* copy = engine::instantiate(*blood, hitPoint, facing)) {
      // Attached to the transform that was hit, so the blood moves along with it; if that is gone,
      // the copy stays unattached.
      if (engine::Transform* parent = hitTransform.get()) copy->transform().setParent(parent, true);
    }
  }

  if (engine::Image* overlay = hurtIMAgE.get()) overlay->setEnabled(true);
  co_await engine::wait(kHurtFlashTime);
  if (engine::Image* overlay = hurtIMAgE.get()) overlay->setEnabled(false);
  if (PlayerManager* p = target()) p->Hurt();
  co_await engine::wait(fireRate);
  isFiring = false;
}

void SoliderEnemyAi::SpawnTrail(const Vector3& start, const Vector3& end) {
  engine::GameObject* tmpl = bulletTrailPrefab.get();
  if (!tmpl) return;  // a visual only
  engine::GameObject* trail = engine::instantiate(*tmpl, start, engine::Quaternion::identity());
  // Without a trail renderer there is nothing to fly; the copy stays at the muzzle.
  if (trail && trail->getComponent<engine::TrailRenderer>()) startRoutine(MoveTrail(trail, start, end));
}

// Takes the trail as a Ref so that each frame can tell whether the copy still exists. At the
// default 400 m/s a 100 m flight lasts 0.25 s, about 15 steps at 60 frames per second.
engine::Routine SoliderEnemyAi::MoveTrail(engine::Ref<engine::GameObject> trail, Vector3 start, Vector3 end) {
  // A trail speed of 0 or less would never arrive: such a trail lands at once.
  const float duration = trailSpeed > 0.0f ? Vector3::distance(start, end) / trailSpeed : 0.0f;
  float t = 0.0f;
  while (duration > t) {
    if (!trail) co_return;  // its template may give it a short life
    trail->transform().setPosition(Vector3::lerp(start, end, engine::Mathf::clamp01(t / duration)));
    t += engine::Time::deltaTime();
    co_await engine::nextFrame();
  }
  // The loop ends as soon as t reaches the duration, without a last step, so this puts the trail
  // exactly on the end point. It is also the only move when the duration is 0.
  if (trail) trail->transform().setPosition(end);
}

void SoliderEnemyAi::reflect(engine::TypeBuilder<SoliderEnemyAi>& t) {
  t.field("hitTag", &SoliderEnemyAi::hitTag);
  t.field("SciFi_Animation", &SoliderEnemyAi::SciFi_Animation);
  t.field("fireSound", &SoliderEnemyAi::fireSound);
  t.field("m_fire", &SoliderEnemyAi::m_fire);
  t.field("isFiring", &SoliderEnemyAi::isFiring);
  t.field("fireRate", &SoliderEnemyAi::fireRate);
  t.field("spread", &SoliderEnemyAi::spread);
  t.field("muzzleFlash", &SoliderEnemyAi::muzzleFlash);
  t.field("bulletTrailPrefab", &SoliderEnemyAi::bulletTrailPrefab);
  t.field("firePoint", &SoliderEnemyAi::firePoint);
  t.field("trailSpeed", &SoliderEnemyAi::trailSpeed);
  t.field("playerManager", &SoliderEnemyAi::playerManager);
  t.field("damageMin", &SoliderEnemyAi::damageMin);
  t.field("damageMax", &SoliderEnemyAi::damageMax);
  t.field("BloodImpact", &SoliderEnemyAi::BloodImpact);
  t.field("hurtIMAgE", &SoliderEnemyAi::hurtIMAgE);
}
