/*
 * Looks up the AudioSource on its own object at start, replacing any shell the scene had set, and
 * then plays it.
 */
#include "game/settings/sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

void Sound::start() {
  shell = getComponent<engine::AudioSource>();
  if (!shell) {
    engine::Log::warning("Sound on '{}' has no AudioSource to play; add one to its object",
                         gameObject().name());
    return;
  }
  shell->play();
}

void Sound::reflect(engine::TypeBuilder<Sound>& t) { t.field("shell", &Sound::shell); }
