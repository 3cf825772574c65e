// Gun_Script: the rifle (weapon index 1). A hitscan gun: each shot is an instant ray from the
// player's camera, with a trail flown from the muzzle to the hit for show. 30 rounds in the
// magazine, a reserve of up to 180, 10 shots per second while the fire input is held, a 2 s
// manual reload and a 0.5 s automatic reload of an empty magazine. Pickups, the shop, power-ups
// and rewarded ads change the reserve (magazine_Size) through Instance when the rifle is in
// hand. The shared gun logic lives in HitscanGun; this class holds the rifle's designer fields.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/reflection.h"
#include "game/weapons/hitscan_gun.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine
class CameraRecoil;

class Gun_Script : public HitscanGun<Gun_Script> {
 public:
  static inline engine::ClassWide<engine::Ref<Gun_Script>> Instance;

  engine::Ref<engine::Transform> fpsCam;
  engine::Ref<engine::Animator> Character;
  std::shared_ptr<engine::AudioClip> Firing_Clip;
  engine::Ref<CameraRecoil> recoilScript;
  engine::Ref<engine::ParticleSystem> muzzleFlash;
  engine::Ref<engine::GameObject> Ground_impactEffect;
  engine::Ref<engine::GameObject> Walls_impactEffect;
  engine::Ref<engine::GameObject> Hit_impactEffect;
  engine::Ref<engine::GameObject> AmmoEarnPanel;
  engine::Ref<engine::GameObject> bulletTrailPrefab;
  engine::Ref<engine::Transform> firePoint;
  engine::Ref<engine::Text> AmmoInfo_text;
  engine::Ref<engine::Text> GetAmmo_text;
  float spread = 0.03f;
  float range = 20.0f;
  float impactForce = 150.0f;
  float fireRate = 10.0f;
  float Short_reloadTime = 2.0f;
  float Full_reloadTime = 0.5f;
  int maxAmmo = 30;
  int damage = 0;
  float trailSpeed = 200.0f;
  int currentAmmo = 0;
  int magazine_Size = 180;
  int GetAmmo = 0;
  bool isShooting = false;
  bool isReloading = false;
  float nextTime_Tofire = 0.0f;

  // Fixed by the game, not by the designer.
  static constexpr int kReserveCap = 180;
  static constexpr int kManualReloadBelow = 30;
  static constexpr bool kIsSniper = false;

  static constexpr const char* kTypeName = "Gun_Script";
  static void reflect(engine::TypeBuilder<Gun_Script>& t);
};

extern template class HitscanGun<Gun_Script>;
