#include "game/settings/settings_types.h"

#include "engine/core/reflection.h"
#include "game/settings/audio_manager.h"

void registerAudioManagerTypes() {
  engine::TypeRegistry::instance().add<AudioManager, engine::Behaviour>("AudioManager");
}
