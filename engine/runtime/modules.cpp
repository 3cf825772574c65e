/*
 * Turns one set of run options into a working engine by walking a constant table of function
 * pointers. Separate passes register component types, install and uninstall, each going down the
 * table and skipping null entries. Small adapters give the install functions one signature and
 * translate the options into each subsystem's own config. Some adapters change process-wide state,
 * reached through static calls without the engine, while others attach a system to the engine
 * passed in.
 */
#include "engine/runtime/modules.h"

#include "engine/ads/test_ad_network.h"
#include "engine/anim/anim_system.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/i18n/localization.h"
#include "engine/input/input_system.h"
#include "engine/io/asset_database.h"
#include "engine/io/scene_loader.h"
#include "engine/kit/kit_types.h"
#include "engine/levels/maze_builder.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/net/web_client.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/platform/cursor.h"
#include "engine/platform/quality.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/storage/prefs.h"
#include "engine/terrain/terrain_types.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

void installStorage(Engine&, const ModuleOptions& o) { Prefs::open(o.dataDir); }
void uninstallStorage(Engine&) { Prefs::close(); }

// The asset root is read at install time, so the asset database needs its root before modules are
// installed.
void installI18n(Engine&, const ModuleOptions&) {
  Localization::reset();
  Localization::setAssetsRoot(AssetDatabase::instance().root());
}

void installApp(Engine&, const ModuleOptions& o) {
  ApplicationConfig app;
  app.headless = o.headless;
  app.mobile = o.mobile;
  app.dataDir = o.dataDir;
  Application::configure(app);
  Quality::reset(o.mobile);
  Cursor::reset();
  // Without a window there is no real size to report, so headless runs get a fixed 1280 by 720
  // screen. Windowed runs leave the size untouched here.
  if (o.headless) Screen::resetHeadless(1280, 720);
}
// The cursor listener is static state that outlives an engine, so it is emptied here rather than
// carried into the next one.
void uninstallApp(Engine&) { Cursor::setListener({}); }

void installInputModule(Engine& engine, const ModuleOptions& o) {
  InputConfig input;
  input.mobile = o.mobile;
  input.recordPath = o.recordPath;
  input.replayPath = o.replayPath;
  installInput(engine, input);
}

void installPhysicsModule(Engine& engine, const ModuleOptions&) { installPhysics(engine); }

void installNavModule(Engine& engine, const ModuleOptions& o) {
  // With dataDir "save", a windowed run caches in "save/navcache"; a headless run leaves cacheDir
  // at its default.
  NavSystemConfig nav;
  // Test worlds and throw-away data folders bake every time; the game keeps its bakes.
  if (!o.headless) nav.cacheDir = o.dataDir / "navcache";
  installNav(engine, nav);
}

void installAnimModule(Engine& engine, const ModuleOptions&) { installAnim(engine); }

// The table has one registration slot per module, so this joins the two audio registrations.
void registerAudioModule() {
  registerAudioTypes();
  registerAudioLoaders();
}
// Headless runs still install audio, but on the null device.
void installAudioModule(Engine& engine, const ModuleOptions& o) {
  installAudio(engine, AudioConfig{.device = o.headless ? AudioDevice::Null : AudioDevice::Auto});
}

void installUiModule(Engine& engine, const ModuleOptions& o) {
  installUi(engine, UiConfig{.mobile = o.mobile});
}

void installNetModule(Engine& engine, const ModuleOptions&) { installNet(engine); }
void installAdsModule(Engine& engine, const ModuleOptions&) { installAds(engine); }

// Needs both a window and a non-headless run, so the default options install no renderer. Render
// component types are registered either way, because registration takes no options.
void installRenderModule(Engine& engine, const ModuleOptions& o) {
  // The application adds the UI's GL pass to the renderer's overlays.
  if (o.window && !o.headless) installRender(engine, *o.window);
}

// Install order is frame order of the systems: input first (step 1), then physics (step 4),
// navigation and animation (step 7), then sound, the interface and pictures (step 10; the UI
// builds its draw lists before the renderer draws them). Types are registered in the same
// order; each module registers the bases its types derive from itself.
constexpr EngineModule kModules[] = {
    {"storage", nullptr, &installStorage, &uninstallStorage},
    {"i18n", nullptr, &installI18n, nullptr},
    {"app", nullptr, &installApp, &uninstallApp},
    {"input", nullptr, &installInputModule, nullptr},
    {"physics", &registerPhysicsTypes, &installPhysicsModule, nullptr},
    {"nav", &registerNavTypes, &installNavModule, nullptr},
    {"anim", &registerAnimTypes, &installAnimModule, nullptr},
    {"audio", &registerAudioModule, &installAudioModule, nullptr},
    {"ui", &registerUiTypes, &installUiModule, nullptr},
    {"net", nullptr, &installNetModule, nullptr},
    {"ads", nullptr, &installAdsModule, nullptr},
    {"render", &registerRenderTypes, &installRenderModule, nullptr},
    {"levels", &registerLevelTypes, nullptr, nullptr},
    {"terrain", &registerTerrainTypes, nullptr, nullptr},
    {"kit", &registerKitTypes, nullptr, nullptr},
};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const EngineModule> engineModules() { return kModules; }

void registerModuleTypes() {
  for (const EngineModule& m : kModules)
    if (m.registerTypes) m.registerTypes();
}

// Storage comes first, so preferences are opened before any later module installs. Entries with a
// null install, such as levels, only contribute types.
void installModules(Engine& engine, const ModuleOptions& o) {
  for (const EngineModule& m : kModules)
    if (m.install) m.install(engine, o);
}

// Goes forward like installation, not in reverse: preferences close before the cursor listener is
// cleared.
void uninstallModules(Engine& engine) {
  for (const EngineModule& m : kModules)
    if (m.uninstall) m.uninstall(engine);
}

}  // namespace engine
