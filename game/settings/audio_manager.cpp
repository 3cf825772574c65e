#include "game/settings/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

void AudioManager::start() {
  Instance = this;
  sfxSource = getComponent<engine::AudioSource>();
}

void AudioManager::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) {
    engine::Log::warning("Tried to play a null AudioClip!");
    return;
  }
  sfxSource->playOneShot(clip);
}

void AudioManager::reflect(engine::TypeBuilder<AudioManager>& t) {
  t.field("sfxSource", &AudioManager::sfxSource);
}
