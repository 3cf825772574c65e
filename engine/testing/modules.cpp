#include "engine/testing/modules.h"

#include "engine/core/engine.h"
#include "engine/io/asset_database.h"

#if HOLLOWRUN_HAS_STORAGE
#include "engine/storage/prefs.h"
#endif
#if HOLLOWRUN_HAS_I18N
#include "engine/i18n/localization.h"
#endif
#if HOLLOWRUN_HAS_AUDIO
#include "engine/audio/audio.h"
#endif

namespace engine {

void registerModuleTypes() {
#if HOLLOWRUN_HAS_AUDIO
  registerAudioTypes();
  registerAudioLoaders();
#endif
}

void installHeadlessModules(Engine& engine, const std::filesystem::path& dataDir) {
#if HOLLOWRUN_HAS_STORAGE
  Prefs::open(dataDir);
#endif
#if HOLLOWRUN_HAS_I18N
  Localization::reset();
  Localization::setAssetsRoot(AssetDatabase::instance().root());
#endif
#if HOLLOWRUN_HAS_AUDIO
  installAudio(engine, AudioConfig{.device = AudioDevice::Null});
#endif
}

void uninstallHeadlessModules(Engine& engine) {
#if HOLLOWRUN_HAS_STORAGE
  Prefs::close();
#endif
}

}  // namespace engine
