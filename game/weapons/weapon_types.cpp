#include "game/weapons/weapon_types.h"

#include "engine/core/reflection.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/gun_flash.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/scope_zoom.h"
#include "game/weapons/weapon_sway.h"

void registerWeaponTypes() {
  auto& registry = engine::TypeRegistry::instance();
  registry.add<PistolGun_Script, engine::Behaviour>("PistolGun_Script");
  registry.add<Gun_Script, engine::Behaviour>("Gun_Script");
  registry.add<SniperGun_Script, engine::Behaviour>("SniperGun_Script");
  registry.add<GunFlash, engine::Behaviour>("GunFlash");
  registry.add<WeaponController, engine::Behaviour>("WeaponController");
  registry.add<CameraRecoil, engine::Behaviour>("CameraRecoil");
  registry.add<WeaponSway, engine::Behaviour>("WeaponSway");
  registry.add<ScopeZoom, engine::Behaviour>("ScopeZoom");
}
