/*
 * Connects the optional engine libraries to one engine, each call compiled in only when its
 * HOLLOWRUN_HAS_ flag is non-zero. Type registration takes no engine; installation first prepares
 * the static services (preferences, localization, application state) and then attaches systems to
 * the engine it is given. The headless option selects the Null audio device, a fixed screen size
 * and no renderer. Uninstalling closes the preferences and clears the cursor listener, but does
 * not detach any system.
 */
#include "engine/testing/modules.h"

#include "engine/core/engine.h"
#include "engine/io/asset_database.h"

#if HOLLOWRUN_HAS_STORAGE
#include "engine/storage/prefs.h"
#endif
#if HOLLOWRUN_HAS_I18N
#include "engine/i18n/localization.h"
#endif
#if HOLLOWRUN_HAS_APP
#include "engine/platform/application.h"
#include "engine/platform/cursor.h"
#include "engine/platform/quality.h"
#include "engine/platform/screen.h"
#endif
#if HOLLOWRUN_HAS_INPUT
#include "engine/input/input_system.h"
#endif
#if HOLLOWRUN_HAS_PHYSICS
#include "engine/io/scene_loader.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#endif
#if HOLLOWRUN_HAS_ANIM
#include "engine/anim/anim_system.h"
#endif
#if HOLLOWRUN_HAS_AUDIO
#include "engine/audio/audio.h"
#endif
#if HOLLOWRUN_HAS_NAV
#include "engine/nav/nav_mesh_system.h"
#endif
#if HOLLOWRUN_HAS_RENDER
#include "engine/render/render_system.h"
#endif
#if HOLLOWRUN_HAS_UI
#include "engine/ui/ui_system.h"
#endif
#if HOLLOWRUN_HAS_LEVELS
#include "engine/levels/maze_builder.h"
#endif
#if HOLLOWRUN_HAS_NET
#include "engine/net/web_client.h"
#endif
#if HOLLOWRUN_HAS_ADS
#include "engine/ads/test_ad_network.h"
#endif

namespace engine {

// Keeps no guard of its own against a second call; World::registerEngineTypes() wraps it in a
// run-once flag.
void registerModuleTypes() {
#if HOLLOWRUN_HAS_PHYSICS
  registerPhysicsTypes();
#endif
#if HOLLOWRUN_HAS_ANIM
  registerAnimTypes();
#endif
#if HOLLOWRUN_HAS_AUDIO
  registerAudioTypes();
  registerAudioLoaders();
#endif
#if HOLLOWRUN_HAS_RENDER
  registerRenderTypes();
#endif
#if HOLLOWRUN_HAS_LEVELS
  registerLevelTypes();
#endif
#if HOLLOWRUN_HAS_NAV
  registerNavTypes();
#endif
#if HOLLOWRUN_HAS_UI
  registerUiTypes();
#endif
}

// The asset database must already have its root, because localization takes that root and the
// layer names are resolved through it.
void installModules(Engine& engine, const ModuleOptions& o) {
#if HOLLOWRUN_HAS_STORAGE
  Prefs::open(o.dataDir);
#endif
#if HOLLOWRUN_HAS_I18N
  Localization::reset();
  Localization::setAssetsRoot(AssetDatabase::instance().root());
#endif
#if HOLLOWRUN_HAS_APP
  ApplicationConfig app;
  app.headless = o.headless;
  app.mobile = o.mobile;
  app.dataDir = o.dataDir;
  // The configuration is passed on only once its fields are filled in, before any system below is
  // installed.
  Application::configure(app);
  Quality::reset(o.mobile);
  Cursor::reset();
  // A headless run opens no window to take a size from, so the screen gets a fixed 1280 by 720.
  if (o.headless) Screen::resetHeadless(1280, 720);
#endif
  // Frame order of the systems: input first (step 1), then physics (step 4), animation and
  // navigation (step 7), then sound and pictures (step 10).
#if HOLLOWRUN_HAS_INPUT
  InputConfig input;
  input.mobile = o.mobile;
  input.recordPath = o.recordPath;
  input.replayPath = o.replayPath;
  installInput(engine, input);
#endif
#if HOLLOWRUN_HAS_PHYSICS
  LayerMask::setNames(loadLayerNames(AssetDatabase::instance().resolve("config/layers.json")));
  installPhysics(engine);
#endif
#if HOLLOWRUN_HAS_NAV
  NavSystemConfig nav;
  // Test worlds and throw-away data folders bake every time; the game keeps its bakes.
  if (!o.headless) nav.cacheDir = o.dataDir / "navcache";
  installNav(engine, nav);
#endif
#if HOLLOWRUN_HAS_ANIM
  installAnim(engine);
#endif
#if HOLLOWRUN_HAS_AUDIO
  installAudio(engine, AudioConfig{.device = o.headless ? AudioDevice::Null : AudioDevice::Auto});
#endif
#if HOLLOWRUN_HAS_UI
  installUi(engine, UiConfig{.mobile = o.mobile});
#endif
#if HOLLOWRUN_HAS_NET
  installNet(engine);
#endif
#if HOLLOWRUN_HAS_ADS
  installAds(engine);
#endif
#if HOLLOWRUN_HAS_RENDER
  // The application adds the UI's GL pass to the renderer's overlays.
  if (o.window && !o.headless) installRender(engine, *o.window);
#endif
}

void uninstallModules(Engine& engine) {
#if HOLLOWRUN_HAS_STORAGE
  Prefs::close();
#endif
#if HOLLOWRUN_HAS_APP
  // The empty listener replaces whichever one was set, so a later cursor change cannot call back
  // into an object that is already gone.
  Cursor::setListener({});
#endif
}

}  // namespace engine
