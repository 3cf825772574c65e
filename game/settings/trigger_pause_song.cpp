/*
 * Turns a player's entry into StopMusic on the shared BG_MusicManager; having no fields, it
 * reflects nothing.
 */
#include "game/settings/trigger_pause_song.h"

#include "engine/physics/collider.h"
#include "game/settings/bg_music_manager.h"

void Trigger_PauseSong::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  BG_MusicManager::Instance->StopMusic();
}

void Trigger_PauseSong::reflect(engine::TypeBuilder<Trigger_PauseSong>&) {}
