// BaseGun: the class-based form of the hitscan gun, with the whole gun behaviour in one
// abstract base and subclasses (PistolGun, RifleGun, SniperGun) that write their numbers before
// the first frame. A shot is an instant ray from fpsCam with a random offset of up to `spread`
// on the world x and y axes, `range` metres long, through every layer but "Ignore Raycast";
// what it meets gets a trail from the muzzle, a push on its physics body, damage from
// minDamage to maxDamage - 1 on an enemy hit zone, and an impact effect. Every shot kicks the
// camera (recoilScript), a hit on an enemy included. An empty magazine reloads by itself
// (reloadTime); the reload input refills a magazine that is not full (shortReloadTime). With
// nothing left at all, the fire or reload input opens the ammunition offer panel.
//
// These guns have no class-wide Instance: pickups, the shop and rewarded ads never reach them.
// Lifecycle: start() fills the magazine; onEnable() clears a reload cut off by switching the
// gun off; update() is the gun in hand. Reloads and trail flights are routines of the gun and
// stop when its object is switched off. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

#include <memory>
#include <string_view>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class ParticleSystem;
class Text;
class Transform;
struct RaycastHit;
}  // namespace engine
class CameraRecoil;

class BaseGun : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> fpsCam;
  engine::Ref<engine::Animator> Character;
  std::shared_ptr<engine::AudioClip> Firing_Clip;
  engine::Ref<engine::ParticleSystem> muzzleFlash;
  engine::Ref<engine::GameObject> Ground_impactEffect;
  engine::Ref<engine::GameObject> Walls_impactEffect;
  engine::Ref<engine::GameObject> Hit_impactEffect;
  engine::Ref<engine::GameObject> AmmoEarnPanel;
  engine::Ref<CameraRecoil> recoilScript;
  engine::Ref<engine::GameObject> bulletTrailPrefab;
  engine::Ref<engine::Transform> firePoint;
  engine::Ref<engine::Text> AmmoInfo_text;
  engine::Ref<engine::Text> GetAmmo_text;
  float spread = 0.03f;
  float range = 20.0f;
  float impactForce = 100.0f;
  float fireRate = 10.0f;        // shots per second
  float reloadTime = 2.0f;       // automatic reload of an empty magazine, seconds
  float shortReloadTime = 2.0f;  // manual reload, seconds
  int maxAmmo = 30;              // magazine capacity
  float trailSpeed = 200.0f;     // metres per second
  int minDamage = 15;
  int maxDamage = 30;  // one above the highest damage
  int currentAmmo = 0;
  int magazine_Size = 180;  // rounds in reserve
  int GetAmmo = 0;          // rounds beyond one full magazine
  bool isShooting = false;
  bool isReloading = false;
  float nextTime_Tofire = 0.0f;

  void start() override;
  void onEnable() override;
  void update() override;
  virtual void HandleOutOfAmmo();
  virtual void UpdateAmmoUI();
  virtual void Fire();
  virtual void ApplyHitDamage(const engine::RaycastHit& hit, int damage);
  virtual engine::Routine ShortReload();
  virtual engine::Routine Reload();

  void InstantiateImpact(const engine::Ref<engine::GameObject>& effect, const engine::RaycastHit& hit);
  void SpawnTrail(engine::Vector3 start, engine::Vector3 end);
  engine::Routine MoveTrail(engine::Ref<engine::GameObject> trail, engine::Vector3 start,
                            engine::Vector3 end);
  void ReloadAmmo();
  // Shows "currentAmmo/magazine_Size".
  void RefreshAmmoUI();

  // Registers the base's fields for a subclass (each subclass is its own scene type).
  template <class G>
  static void reflectBase(engine::TypeBuilder<G>& t);

 protected:
  void setAnimBool(std::string_view name, bool value);
};
