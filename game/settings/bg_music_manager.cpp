#include "game/settings/bg_music_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

void BG_MusicManager::awake() {
  if (Instance && Instance.get().get() != this) {
    // Two managers would fight over the music; the first one stays in charge.
    engine::destroy(&gameObject());
    return;
  }
  Instance = this;
}

void BG_MusicManager::PlayMusicClip(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  engine::AudioSource& source = *musicSource;
  // From the top even when the same song was paused part-way through.
  source.stop();
  source.clip = clip;
  source.setTime(0.0f);
  source.play();
}

void BG_MusicManager::StopMusic() { musicSource->stop(); }

void BG_MusicManager::reflect(engine::TypeBuilder<BG_MusicManager>& t) {
  t.classWide("Instance", Instance);
  t.field("musicSource", &BG_MusicManager::musicSource);
  t.op("StopMusic", &BG_MusicManager::StopMusic);
}
