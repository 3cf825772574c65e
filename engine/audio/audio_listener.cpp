/*
 * Keeps an AudioListener registered with the current engine's AudioSystem while enabled; disabling
 * or destroying it unregisters it, and the system_ check makes doing both harmless.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

void AudioListener::reflect(TypeBuilder<AudioListener>& t) { t.classWide("volume", volume); }

AudioListener::~AudioListener() {
  if (system_) system_->removeListener(*this);
}

void AudioListener::onEnable() {
  if (Engine* e = Engine::current())
    if (AudioSystem* s = e->system<AudioSystem>()) s->addListener(*this);
}

void AudioListener::onDisable() {
  if (system_) system_->removeListener(*this);
}

}  // namespace engine
