#include "game/settings/settings_types.h"

#include "engine/core/reflection.h"
#include "game/settings/audio_control_settings.h"
#include "game/settings/audio_controller.h"
#include "game/settings/audio_manager.h"
#include "game/settings/bg_music_manager.h"
#include "game/settings/sound.h"
#include "game/settings/trigger_pause_song.h"
#include "game/settings/trigger_play_song.h"

void registerAudioManagerTypes() {
  auto& registry = engine::TypeRegistry::instance();
  registry.add<AudioManager, engine::Behaviour>("AudioManager");
  registry.add<AudioController, engine::Behaviour>("AudioController");
  registry.add<AudioControlSettings, engine::Behaviour>("AudioControlSettings");
  registry.add<BG_MusicManager, engine::Behaviour>("BG_MusicManager");
  registry.add<Trigger_PlaySong, engine::Behaviour>("Trigger_PlaySong");
  registry.add<Trigger_PauseSong, engine::Behaviour>("Trigger_PauseSong");
  registry.add<Sound, engine::Behaviour>("Sound");
}
