/*
 * Adds the training range's component types to the engine's single type registry, each under
 * engine::Behaviour. A type needs its full definition here, hence one include per component
 * header. The hitscan classes PistolGun_Script and SniperGun_Script are not among them.
 */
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
  r.add<MovementScript, engine::Behaviour>();
  // A plain structure, not a component: it goes in under an explicit name with its own describe
  // function.
  r.structure<FootstepLayerClips>("FootstepLayerClips", &FootstepLayerClips::describe);
  r.add<FootSteps, engine::Behaviour>();
  r.add<CameraAimScript, engine::Behaviour>();
  r.add<AimFovFollow, engine::Behaviour>();
  // The guns name Behaviour as their base, not BaseGun, which has no entry here; PistolGun,
  // RifleGun and SniperGun each add the shared fields by calling reflectBase.
  r.add<PistolGun, engine::Behaviour>();
  r.add<RifleGun, engine::Behaviour>();
  r.add<SniperGun, engine::Behaviour>();
  r.add<Recoil, engine::Behaviour>();
  r.add<WeaponBloom, engine::Behaviour>();
  r.add<FP_Shooting, engine::Behaviour>();
  r.add<BulletCasing, engine::Behaviour>();
  // Bullet, Bullet_Destroy and OutBulletDestroy share one template but are separate types with
  // their own kTypeName, so each needs its own entry.
  r.add<Bullet, engine::Behaviour>();
  r.add<Bullet_Destroy, engine::Behaviour>();
  r.add<OutBulletDestroy, engine::Behaviour>();
  r.add<RemoveAfter, engine::Behaviour>();
  r.add<WeaponSystem, engine::Behaviour>();
  r.add<AmmoSystem, engine::Behaviour>();
  r.add<ActionStateManager, engine::Behaviour>();
  r.add<WeaponManager, engine::Behaviour>();
  r.add<WeaponBulletOut, engine::Behaviour>();
  r.add<ReloadingManager, engine::Behaviour>();
  r.add<RangeRigSelector, engine::Behaviour>();
}
