// SoliderEnemyAi: the rifle-firing soldier. Every frame it is not in the middle of a shot it
// casts a ray along its own forward direction with a small random spread (up to `spread` added
// to the world x and y of the direction); when the first thing the ray meets is the player, it
// fires: muzzle flash and shot sound, a bullet trail flying from the muzzle to the hit point,
// blood on the player, 5..14 damage with the hurt overlay for 0.22 s, the player's hurt sound,
// then a pause of `fireRate` seconds before the next shot may start. Anything else in the way
// (a wall) only sets the animator's "isFiring" false.
//
// It never turns itself: the LooATPLayer on the soldier aims it at the player every frame. The
// soldier's own body does not count as "the first thing met": its hit zones surround the ray's
// origin, so they are skipped. Each shot refreshes the soldier's idle despawn timer.
//
// Lifecycle: m_fire is taken from the same object before the first frame; EnemyDamage switches
// the component off at death (a shot sequence already running finishes). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

#include <memory>
#include <string>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
class Transform;
struct RaycastHit;
}  // namespace engine

class PlayerManager;

class SoliderEnemyAi : public engine::Behaviour {
 public:
  static constexpr float kHurtFlashTime = 0.22f;  // seconds the hurt overlay shows

  std::string hitTag;  // tag of what the latest ray hit
  engine::Ref<engine::Animator> SciFi_Animation;
  std::shared_ptr<engine::AudioClip> fireSound;
  engine::Ref<engine::AudioSource> m_fire;
  bool isFiring = false;
  float fireRate = 1.0f;  // seconds of pause after each shot sequence
  float spread = 0.09f;
  engine::Ref<engine::ParticleSystem> muzzleFlash;
  engine::Ref<engine::GameObject> bulletTrailPrefab;
  engine::Ref<engine::Transform> firePoint;
  float trailSpeed = 400.0f;  // m/s
  engine::Ref<PlayerManager> playerManager;
  int damageMin = 5;   // inclusive
  int damageMax = 15;  // exclusive
  engine::Ref<engine::GameObject> BloodImpact;
  engine::Ref<engine::Image> hurtIMAgE;

  // The shot sequence (a routine): flash, sound, trail, damage, blood, overlay, pause.
  engine::Routine EnemyFire(engine::Vector3 hitPoint, engine::Vector3 hitNormal,
                            engine::Ref<engine::Transform> hitTransform);
  void SpawnTrail(const engine::Vector3& start, const engine::Vector3& end);
  engine::Routine MoveTrail(engine::Ref<engine::GameObject> trail, engine::Vector3 start,
                            engine::Vector3 end);

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "SoliderEnemyAi";
  static void reflect(engine::TypeBuilder<SoliderEnemyAi>& t);

 private:
  // The first hit along the ray that is not part of this soldier; false when there is none.
  bool firstHitBeyondSelf(const engine::Vector3& origin, const engine::Vector3& direction,
                          engine::RaycastHit& out) const;
  PlayerManager* target() const;
};
