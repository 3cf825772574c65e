/*
 * Adds the two audio components to the TypeRegistry and gives the AssetDatabase a loader that
 * hands back whatever AudioClip::loadFile returns, nullptr included.
 */
#include "engine/audio/audio.h"

#include "engine/core/reflection.h"
#include "engine/io/asset_database.h"

namespace engine {

void registerAudioTypes() {
  auto& r = TypeRegistry::instance();
  r.add<AudioSource, Component>();
  r.add<AudioListener, Component>();
}

void registerAudioLoaders() {
  AssetDatabase::instance().registerLoader<AudioClip>(
      [](const std::filesystem::path& file, const std::string&) { return AudioClip::loadFile(file); });
}

}  // namespace engine
