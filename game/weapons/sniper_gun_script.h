// SniperGun_Script: the sniper rifle (weapon index 2). The hitscan design of the rifle with a
// scope and a pause after every shot: 10 rounds in the magazine, a reserve of up to 90, damage
// 95 to 111 drawn as the shot is fired, and after each shot a 2 s pause (Shot_Reload) during
// which it neither fires nor reloads, so ten rounds take at least 18 s. The automatic reload
// has two phases (2 s, then 0.15 s). ScopeIn() raises and lowers the scope: no spread, no sway,
// no crosshair, no grenade or switch button while it is up. Called on desktop by the right
// mouse button and on phones by the on-screen scope button bound to ScopeIn.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/reflection.h"
#include "game/weapons/hitscan_gun.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine
class CameraRecoil;
class WeaponSway;

class SniperGun_Script : public HitscanGun<SniperGun_Script> {
 public:
  static inline engine::ClassWide<engine::Ref<SniperGun_Script>> Instance;

  engine::Ref<engine::Transform> fpsCam;
  engine::Ref<engine::Animator> Character;
  std::shared_ptr<engine::AudioClip> Firing_Clip;
  engine::Ref<engine::ParticleSystem> muzzleFlash;
  engine::Ref<engine::GameObject> Ground_impactEffect;
  engine::Ref<engine::GameObject> Walls_impactEffect;
  engine::Ref<engine::GameObject> Hit_impactEffect;
  engine::Ref<engine::GameObject> AmmoEarnPanel;
  engine::Ref<engine::GameObject> CrossHairUI;
  engine::Ref<engine::GameObject> Switching_Button;
  engine::Ref<engine::Image> Grenade_Button;
  engine::Ref<CameraRecoil> recoilScript;
  engine::Ref<WeaponSway> weaponSway;
  engine::Ref<engine::GameObject> bulletTrailPrefab;
  engine::Ref<engine::Transform> firePoint;
  engine::Ref<engine::Text> AmmoInfo_text;
  engine::Ref<engine::Text> GetAmmo_text;
  float spread = 0.03f;
  float range = 20.0f;
  float impactForce = 150.0f;
  float fireRate = 10.0f;
  float reloadTime = 2.0f;
  float Empty_reloadTime = 0.15f;
  int maxAmmo = 10;
  int damage = 0;
  float trail_Speed = 400.0f;
  int currentAmmo = 0;
  int magazine_Size = 90;
  int GetAmmo = 0;
  bool isShooting = false;
  bool isReloading = false;
  bool isScoped = false;
  float nextTime_Tofire = 0.0f;

  // Fixed by the game, not by the designer.
  static constexpr int kReserveCap = 90;
  static constexpr int kManualReloadBelow = 10;
  static constexpr bool kIsSniper = true;
  static constexpr float kUnscopedSpread = 0.03f;
  // The after-shot animation plays once the magazine holds this many rounds or fewer.
  static constexpr int kShotReloadAnimationFrom = 10;

  // Raises the scope, or lowers it when it is up.
  void ScopeIn();

  static constexpr const char* kTypeName = "SniperGun_Script";
  static void reflect(engine::TypeBuilder<SniperGun_Script>& t);
};

extern template class HitscanGun<SniperGun_Script>;
