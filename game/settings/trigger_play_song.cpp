/*
 * Passes its Music clip to the shared BG_MusicManager on every entry by the player, so walking in
 * again requests it again.
 */
#include "game/settings/trigger_play_song.h"

#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "game/settings/bg_music_manager.h"

void Trigger_PlaySong::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  BG_MusicManager::Instance->PlayMusicClip(Music);
}

void Trigger_PlaySong::reflect(engine::TypeBuilder<Trigger_PlaySong>& t) {
  t.field("Music", &Trigger_PlaySong::Music);
}
