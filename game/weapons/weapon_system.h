// WeaponSystem: the training range's burst rifle, a single hitscan gun. One pull of the virtual
// "Fire" button (on every platform) fires a burst of bulletPertap shots timeBTshots apart, each
// a ray from fpsCam with up to `spread` of random offset against whatIsenemy; a collider tagged
// "Enemy Skeleton" takes `damage` on its EnemyHealth (the ragdoll targets), and every hit
// leaves a bullet hole and every shot a muzzle flash (their templates decide how long they
// stay). A new pull is accepted timeBTshooting after the last shot. An empty magazine reloads
// by itself in two phases (reloadTime, then empty_reloadTime); Half_Reloading() asks for a
// reload at 28 rounds or fewer. Logs the name of every collider a shot meets and "-25" after
// each reload.
//
// Lifecycle: awake() readies it with a full magazine; onEnable() clears a reload cut off by
// switching it off; update() is the gun in hand. The burst and the reset are named delayed
// calls ("Shoot", "ResetShot"), the reload a routine. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class WeaponSystem : public engine::Behaviour {
 public:
  int damage = 10;
  float timeBTshooting = 0.3f;
  float spread = 0.01f;
  float range = 100.0f;
  float reloadTime = 1.5f;
  float empty_reloadTime = 0.5f;
  float timeBTshots = 0.08f;
  int bulletPertap = 3;
  int magazineSize = 90;  // rounds in reserve
  bool allowButtonHold = false;
  int bulletsLeft = 0;
  int bulletShot = 0;
  int bullets = 30;  // magazine capacity
  bool shooting = false;
  bool readytoShoot = true;
  bool reloading = false;
  engine::Ref<engine::Camera> fpsCam;
  engine::Ref<engine::Transform> attackPoint;
  engine::RaycastHit raycastHit;
  int whatIsenemy = ~0;
  engine::Ref<engine::GameObject> muzzeleFlash;
  engine::Ref<engine::GameObject> bulletHole;
  engine::Ref<engine::Text> Ammotxt;
  engine::Ref<engine::Animator> animator;

  void Inputs();
  void Shoot();
  void ResetShot();
  engine::Routine Reload();
  void Half_Reloading();

  void awake() override;
  void onEnable() override;
  void update() override;

  static constexpr const char* kTypeName = "WeaponSystem";
  static void reflect(engine::TypeBuilder<WeaponSystem>& t);

 private:
  void setAnimBool(const char* name, bool value);
};
