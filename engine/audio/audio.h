// The audio module's start-up entry points, called once by the application and by test worlds:
// registerAudioTypes() makes AudioSource and AudioListener known to scenes and templates,
// registerAudioLoaders() lets the AssetDatabase load AudioClips (WAV, OGG...), and
// installAudio() (audio_system.h) adds the AudioSystem to an Engine.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

namespace engine {

void registerAudioTypes();
void registerAudioLoaders();

}  // namespace engine
