// PistolGun_Script: the pistol (weapon index 0, the gun a run starts with). The same hitscan
// design as the rifle with its own numbers: 12 rounds in the magazine, a reserve of up to 36,
// 2.2 shots per second, a tighter spread (0.015), a 2 s manual reload and a 3.2 s automatic
// reload. The shared gun logic lives in HitscanGun; this class holds the pistol's designer
// fields.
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

class PistolGun_Script : public HitscanGun<PistolGun_Script> {
 public:
  static inline engine::ClassWide<engine::Ref<PistolGun_Script>> Instance;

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
  float spread = 0.015f;
  float range = 20.0f;
  float impactForce = 100.0f;
  float fireRate = 2.2f;
  float Short_reloadTime = 2.0f;
  float Full_reloadTime = 3.2f;
  int maxAmmo = 12;
  int damage = 0;
  float trailSpeed = 200.0f;
  int currentAmmo = 0;
  int magazine_Size = 36;
  int GetAmmo = 0;
  bool isShooting = false;
  bool isReloading = false;
  float nextTime_Tofire = 0.0f;

  // Fixed by the game, not by the designer.
  static constexpr int kReserveCap = 36;
  static constexpr int kManualReloadBelow = 12;
  static constexpr bool kIsSniper = false;

  static constexpr const char* kTypeName = "PistolGun_Script";
  static void reflect(engine::TypeBuilder<PistolGun_Script>& t);
};

extern template class HitscanGun<PistolGun_Script>;
