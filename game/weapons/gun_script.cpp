/*
 * Registers the rifle's fields for reflection: the set shared with the pistol, then Instance as a
 * class-wide entry.
 */
#include "game/weapons/gun_script.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/gun_fields.h"

void Gun_Script::reflect(engine::TypeBuilder<Gun_Script>& t) {
  reflectPistolAndRifleFields(t);
  t.classWide("Instance", Instance);
}
