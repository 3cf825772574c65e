/*
 * Turns the rifle's animation events into sounds: each handler takes no arguments and hands its
 * own clip to the shared AudioManager, which must exist by then.
 */
#include "game/weapons/reloading_manager.h"

#include "engine/audio/audio_clip.h"
#include "game/settings/audio_manager.h"

void ReloadingManager::Mag_In() { AudioManager::Instance->PlaySFX(magIN); }
void ReloadingManager::Mag_Out() { AudioManager::Instance->PlaySFX(magOUT); }
void ReloadingManager::release_Stock() { AudioManager::Instance->PlaySFX(releaseStock); }
void ReloadingManager::bullet_Shells() { AudioManager::Instance->PlaySFX(BulletShells); }

void ReloadingManager::reflect(engine::TypeBuilder<ReloadingManager>& t) {
  t.field("magIN", &ReloadingManager::magIN);
  t.field("magOUT", &ReloadingManager::magOUT);
  t.field("releaseStock", &ReloadingManager::releaseStock);
  t.field("BulletShells", &ReloadingManager::BulletShells);
  // The handlers are registered by name, so renaming one here means renaming the matching event in
  // the rifle's clips.
  t.op("Mag_In", &ReloadingManager::Mag_In);
  t.op("Mag_Out", &ReloadingManager::Mag_Out);
  t.op("release_Stock", &ReloadingManager::release_Stock);
  t.op("bullet_Shells", &ReloadingManager::bullet_Shells);
}
