/*
 * Adds five components to the shared type registry, each with engine::Behaviour as its base;
 * another one needs its own add line here and its full header included above.
 */
#include "game/weapons/arsenal_types.h"

#include "engine/core/reflection.h"
#include "game/weapons/explosion_flash.h"
#include "game/weapons/grenade.h"
#include "game/weapons/grenade_throw.h"
#include "game/weapons/paint_mark_style.h"
#include "game/weapons/spray_decal_script.h"

void registerArsenalTypes() {
  auto& registry = engine::TypeRegistry::instance();
  registry.add<Grenade_Throw, engine::Behaviour>();
  registry.add<Grenade, engine::Behaviour>();
  registry.add<SprayDecalScript, engine::Behaviour>();
  registry.add<ExplosionFlash, engine::Behaviour>();
  registry.add<PaintMarkStyle, engine::Behaviour>();
}
