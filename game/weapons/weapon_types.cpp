/*
 * Adds eight weapon-related components to the engine's shared type registry, each with
 * engine::Behaviour as its base.
 */
#include "game/weapons/weapon_types.h"

#include "engine/core/reflection.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/gun_flash.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/scope_zoom.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_sway.h"

// The headers above supply the full class definitions that add() is instantiated with, so a new
// entry needs its include as well as its line here.
void registerWeaponTypes() {
  auto& registry = engine::TypeRegistry::instance();
  registry.add<PistolGun_Script, engine::Behaviour>();
  registry.add<Gun_Script, engine::Behaviour>();
  registry.add<SniperGun_Script, engine::Behaviour>();
  registry.add<GunFlash, engine::Behaviour>();
  registry.add<WeaponController, engine::Behaviour>();
  registry.add<CameraRecoil, engine::Behaviour>();
  registry.add<WeaponSway, engine::Behaviour>();
  registry.add<ScopeZoom, engine::Behaviour>();
}
