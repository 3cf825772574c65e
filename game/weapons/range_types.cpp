#include "game/weapons/range_types.h"

#include "engine/core/reflection.h"
#include "game/player/aim_fov_follow.h"
#include "game/player/camera_aim_script.h"
#include "game/player/foot_steps.h"
#include "game/player/movement_script.h"
#include "game/weapons/action_state_manager.h"
#include "game/weapons/ammo_system.h"
#include "game/weapons/casing_ejector.h"
#include "game/weapons/pistol_gun.h"
#include "game/weapons/range_rig_selector.h"
#include "game/weapons/recoil.h"
#include "game/weapons/reloading_manager.h"
#include "game/weapons/remove_after.h"
#include "game/weapons/rifle_gun.h"
#include "game/weapons/self_removing_bullet.h"
#include "game/weapons/sniper_gun.h"
#include "game/weapons/weapon_bloom.h"
#include "game/weapons/weapon_bullet_out.h"
#include "game/weapons/weapon_manager.h"
#include "game/weapons/weapon_system.h"

void registerRangeTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<MovementScript, engine::Behaviour>("MovementScript");
  r.structure<FootstepLayerClips>("FootstepLayerClips", &FootstepLayerClips::describe);
  r.add<FootSteps, engine::Behaviour>("FootSteps");
  r.add<CameraAimScript, engine::Behaviour>("CameraAimScript");
  r.add<AimFovFollow, engine::Behaviour>("AimFovFollow");
  r.add<PistolGun, engine::Behaviour>("PistolGun");
  r.add<RifleGun, engine::Behaviour>("RifleGun");
  r.add<SniperGun, engine::Behaviour>("SniperGun");
  r.add<Recoil, engine::Behaviour>("Recoil");
  r.add<WeaponBloom, engine::Behaviour>("WeaponBloom");
  r.add<FP_Shooting, engine::Behaviour>("FP_Shooting");
  r.add<BulletCasing, engine::Behaviour>("BulletCasing");
  r.add<Bullet, engine::Behaviour>("Bullet");
  r.add<Bullet_Destroy, engine::Behaviour>("Bullet_Destroy");
  r.add<OutBulletDestroy, engine::Behaviour>("OutBulletDestroy");
  r.add<RemoveAfter, engine::Behaviour>("RemoveAfter");
  r.add<WeaponSystem, engine::Behaviour>("WeaponSystem");
  r.add<AmmoSystem, engine::Behaviour>("AmmoSystem");
  r.add<ActionStateManager, engine::Behaviour>("ActionStateManager");
  r.add<WeaponManager, engine::Behaviour>("WeaponManager");
  r.add<WeaponBulletOut, engine::Behaviour>("WeaponBulletOut");
  r.add<ReloadingManager, engine::Behaviour>("ReloadingManager");
  r.add<RangeRigSelector, engine::Behaviour>("RangeRigSelector");
}
