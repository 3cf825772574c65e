/*
 * Carries out one run of the program and yields its exit code. run() prepares what the modes
 * share, such as the log tail, the registered types and the data folder, then hands over to the
 * level check, the headless loop or the windowed loop. Each mode works on an engine of its own,
 * installs scene loading before the modules and uninstalls the modules at the end. Both loops
 * drain the log tail after a tick, and take the state dump and the bot's figures while the modules
 * are still installed.
 */
#include "app/run.h"

#include "engine/core/asset_root.h"
#include "engine/core/class_wide.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_recording.h"
#include "engine/inspector/log_tail.h"
#include "engine/inspector/state_dump.h"
#include "engine/io/asset_database.h"
#include "engine/io/scene_loader.h"
#include "engine/runtime/modules.h"
#include "engine/tools/level_check.h"
#include "engine/tools/scene_argument.h"

#include "engine/platform/application.h"

#if HOLLOWRUN_HAS_GAME
#include "game/bot/player_bot.h"
#include "game/game_types.h"
#endif
#if HOLLOWRUN_HAS_WINDOW
#include "app/window_screen.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_events.h"
#include "engine/platform/application.h"
#include "engine/platform/cursor.h"
#include "engine/platform/frame_pacing.h"
#include "engine/platform/quality.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_gl_renderer.h"
#endif
#if HOLLOWRUN_HAS_INSPECTOR
#include "engine/inspector/inspector_overlay.h"
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace hollowrun {
namespace {

// An environment variable that is set but empty counts as unset. With HOME=/home/me and no
// XDG_DATA_HOME the result is /home/me/.local/share/hollowrun; with neither, a hidden folder under
// the current one.
std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "hollowrun";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "hollowrun";
  return std::filesystem::current_path() / ".hollowrun-data";
}

// Declared ahead because checkLevel uses it before its definition.
engine::ModuleOptions moduleOptions(const Options& o, const std::filesystem::path& dataDir, bool headless);

// The player bot of a --bot run (nullptr otherwise), and its report when the run ends.
struct BotRun {
#if HOLLOWRUN_HAS_GAME
  PlayerBot* bot = nullptr;
#endif
  // The wall clock starts when startBot creates this struct, and capture() reads it at the end.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

  bool active() const {
#if HOLLOWRUN_HAS_GAME
    return bot != nullptr;
#else
    return false;
#endif
  }
  bool finished() const {
#if HOLLOWRUN_HAS_GAME
    return bot && bot->finished();
#else
    return false;
#endif
  }
#if HOLLOWRUN_HAS_GAME
  bot::BotReport report;
  double wall = 0.0;
#endif
  // Keeps the bot's report and the wall time before the engine goes.
  void capture() {
#if HOLLOWRUN_HAS_GAME
    if (!bot) return;
    report = bot->report();
    // A bot that has not finished has no final result yet, so these figures are copied from its
    // live fields.
    if (report.result == bot::BotOutcome::Running) {
      report.rescued = bot->rescued;  // stopped by --frames or a quit: the figures so far
      report.kills = bot->kills;
      report.deaths = bot->deaths;
      report.time = bot->gameTime;
      report.timeLeft = bot->timeLeft;
    }
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
#endif
  }
  // The bot's line goes last on stdout; the speed goes to stderr (it is a wall-clock figure).
  void print() const {
#if HOLLOWRUN_HAS_GAME
    // Only tests the pointer for null and never follows it: print() runs after the modules are
    // uninstalled, so its figures come from the copies capture() made.
    if (!bot) return;
    const bot::BotReport& r = report;
    // For example, 60 game seconds in 2 wall seconds print as 30.0x real time. The test on wall
    // avoids a division by zero.
    std::fprintf(
        stderr,
        "bot: %.1f game seconds in %.2f wall seconds (%.1fx real time), %.1f s left on the level timer, "
        "%.0f damage taken\n",
        r.time, wall, wall > 0 ? r.time / wall : 0.0, r.timeLeft, r.damage);
    std::printf("%s\n", r.line().c_str());
    std::fflush(stdout);
#endif
  }
};

BotRun startBot(engine::Engine& engine, const Options& o) {
  BotRun run;
#if HOLLOWRUN_HAS_GAME
  if (o.bot) {
    BotConfig config;
    config.seed = o.seed;
    config.timeLimit = o.botTimeLimit;
    run.bot = &PlayerBot::install(engine, config);
  }
#else
  (void)engine;
  if (o.bot) engine::Log::warning("This build has no game; --bot does nothing");
#endif
  return run;
}

// The log's tail for --dump-state, alive for the whole run.
engine::LogTail* gLogTail = nullptr;

// Loads the scene before returning, so a caller can step frames straight away. On false there is
// nothing to play, and both callers turn that into exit code 1.
bool startScene(engine::Engine& engine, const std::string& scene) {
  auto& scenes = engine.scenes();
  if (scene.empty()) {
    if (scenes.sceneCountInBuildSettings() == 0) {
      engine::Log::error("The build list (assets/build.json) is empty; there is no scene to start");
      return false;
    }
    return scenes.loadSceneNow(0);
  }
  // A path typed in a shell is relative to the current folder; the assets folder comes next.
  auto found = engine::SceneArgument::resolve(scene, scenes, engine::AssetDatabase::instance().root());
  if (!found.found) {
    engine::Log::error(found.notFoundMessage(scene));
    return false;
  }
  return scenes.loadSceneNow(found.target);
}

bool dumpState(engine::Engine& engine, const Options& o) {
  // No file asked for counts as success, so callers can treat false as a failed dump and set the
  // exit code from it.
  if (o.dumpState.empty()) return true;
  engine::StateDumpOptions dump;
  dump.log = gLogTail;
  dump.layerNames = engine::loadLayerNames(engine::AssetDatabase::instance().resolve("config/layers.json"));
  if (!engine::StateDump::write(engine, o.dumpState, dump)) return false;
  engine::Log::info("State dump: {}", o.dumpState);
  return true;
}

// Runs no frame loop: LevelCheck gets a headless engine with the modules installed and does the
// work itself. The report is printed whether or not the level passes.
int checkLevel(const Options& o, const std::filesystem::path& dataDir) {
  engine::EngineConfig config;
  config.headless = true;
  config.deterministicLoading = true;
  engine::Engine engine(config);
  engine::installSceneLoading(engine);
  engine::installModules(engine, moduleOptions(o, dataDir, true));
  auto rules =
      engine::LevelCheckRules::load(engine::AssetDatabase::instance().resolve("config/level_check.json"));
  engine::LevelCheckResult result = engine::LevelCheck::run(engine, o.checkLevel, rules);
  std::fputs(result.report().c_str(), stdout);
  std::fflush(stdout);
  engine::uninstallModules(engine);
  return result.passed() ? 0 : 1;
}

// Leaves the window unset; runWindowed fills it in afterwards, since only that mode has one.
engine::ModuleOptions moduleOptions(const Options& o, const std::filesystem::path& dataDir, bool headless) {
  engine::ModuleOptions m;
  m.headless = headless;
  m.dataDir = dataDir;
  m.mobile = o.mobile;
  m.recordPath = o.record;
  m.replayPath = o.replay;
  return m;
}

// Serves --headless and also stands in when no window can be had, so it can't assume that
// o.headless is set.
int runHeadless(const Options& o, const std::filesystem::path& dataDir) {
  engine::EngineConfig config;
  config.headless = true;
  config.deterministicLoading = true;
  engine::Engine engine(config);
  // run() seeded before this engine existed, so the seed is set again here, ahead of the modules
  // and the scene.
  engine::Random::seed(o.seed);  // the generator belongs to the engine
  engine::installSceneLoading(engine);
  engine::installModules(engine, moduleOptions(o, dataDir, true));
  if (!startScene(engine, o.scene)) {
    engine::uninstallModules(engine);
    return 1;
  }
  BotRun bot = startBot(engine, o);
  // A bot run lasts until the bot is done (it has its own time limit) unless --frames says less.
  const int frames = o.frames > 0 ? o.frames : (bot.active() ? 0 : 600);
  // 600 frames give a progress line every 60. Below 10 the division gives 0, and the floor of 1
  // keeps the modulo below from dividing by zero.
  const int every = std::max(1, frames / 10);
  int played = 0;
  for (int i = 1; frames == 0 || i <= frames; ++i) {
    engine.tick(o.fixedDt);
    played = i;
    if (gLogTail) gLogTail->drain();
    // The last frame is named separately because it may not be a multiple: 25 frames report at 2,
    // 4 and so on to 24, then at 25. An open-ended run has no total to report against.
    if (o.progress && frames > 0 && (i % every == 0 || i == frames))
      std::fprintf(stderr, "headless: frame %d/%d, scene '%s'\n", i, frames,
                   engine.activeScene().name().c_str());
    // A quit request (the level loader's Exit, a quit button) ends the run as it does a window's.
    if (engine::Application::isQuitRequested() || bot.finished()) break;
  }
  // Counted before the modules go, so the printed figure is that of the scene as played.
  size_t objects = engine.objectCount();
  const bool dumped = dumpState(engine, o);
  bot.capture();
  engine::uninstallModules(engine);
  // Prints the frames really stepped, which can be fewer than asked for after a quit or a finished
  // bot.
  std::printf("frames=%d objects=%zu\n", played, objects);
  bot.print();
  return dumped ? 0 : 1;
}

#if HOLLOWRUN_HAS_WINDOW
int runWindowed(const Options& o, const std::filesystem::path& dataDir) {
  // Screenshots and replays want the same frames every run: they step a fixed time.
  const bool fixedStep = !o.screenshot.empty() || !o.replay.empty();
  engine::WindowConfig wc;
  wc.width = o.width;
  wc.height = o.height;
  wc.fullscreen = !o.windowed && o.screenshot.empty();
  // Fixed-step runs don't follow the clock, so they skip both the wait for the display and the
  // pacing sleep below.
  wc.vsync = !fixedStep;
  auto window = engine::Window::create(wc);
  if (!window) {
    engine::Log::warning("Could not open a window; running headless instead");
    return runHeadless(o, dataDir);
  }
  // The window and this screen are declared before the engine, so they are destroyed after it.
  WindowScreen screen(*window);

  engine::EngineConfig config;
  config.headless = false;
  engine::Engine engine(config);
  engine::Random::seed(o.seed);  // the generator and the screen belong to the engine
  engine::Screen::setBackend(&screen);
  engine::installSceneLoading(engine);
  engine::ModuleOptions modules = moduleOptions(o, dataDir, false);
  modules.window = window.get();
  engine::installModules(engine, modules);
  // The listener holds a reference to the local window, so it has to be cleared before this
  // function returns.
  engine::Cursor::setListener([&window](bool locked, bool visible) {
    window->setCursorLocked(locked);
    window->setCursorVisible(visible);
  });
  // Either system may be null, hence the tests before each use.
  auto* input = engine.system<engine::InputSystem>();
  auto* render = engine.system<engine::RenderSystem>();
  if (render) engine::installUiOverlay(engine, *render);
#if HOLLOWRUN_HAS_INSPECTOR
  // F1: the developer inspector, drawn over the game and the HUD.
  if (render) engine::installInspectorOverlay(engine, *render, *window);
#endif

  int code = 0;
  BotRun bot = startBot(engine, o);
  if (!startScene(engine, o.scene)) {
    code = 1;
  } else {
    engine::FramePacing pacing;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    for (int frame = 1; o.frames == 0 || frame <= o.frames; ++frame) {
      // Events are handled before the tick, so input that arrived since the last frame counts in
      // this one.
      window->pollEvents([&](const SDL_Event& e) {
#if HOLLOWRUN_HAS_INSPECTOR
        if (engine::inspectorHandleEvent(e)) return;  // the inspector panel keeps what it uses
#endif
        if (auto ev = engine::toInputEvent(e); ev && input) input->handleEvent(*ev);
      });
      // Closing the window becomes an ordinary quit request. The test that follows sits before the
      // tick, so no further frame runs.
      if (window->quitRequested()) engine::Application::quit();
      if (engine::Application::isQuitRequested() || bot.finished()) break;
      auto now = Clock::now();
      // Without a fixed step, the first frame gets a time close to zero because last begins at the
      // loop's start.
      float dt = fixedStep ? o.fixedDt : std::chrono::duration<float>(now - last).count();
      last = now;
      engine.tick(dt);
      if (gLogTail) gLogTail->drain();
      if (!fixedStep) {
        // Measured from the start of the loop, not from the previous frame.
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        double wait = pacing.waitSeconds(elapsed, engine::FramePacing::current(false));
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      }
    }
    // Taken after the loop, so it shows the last frame. A failed save sets the exit code but the
    // stats, the dump and the teardown still happen.
    if (render && !o.screenshot.empty() && !render->saveScreenshot(o.screenshot)) code = 1;
    if (render && o.stats) {
      const auto& a = render->average();
      std::printf("draw_calls=%.0f triangles=%.0f frame_ms=%.2f\n", a.drawCalls, a.triangles, a.frameMs);
    }
    if (!dumpState(engine, o)) code = 1;
  }
  bot.capture();
  // Undoes the links to locals: the cursor listener refers to window here, and the Screen backend
  // points at screen until it is reset below.
  engine::Cursor::setListener({});
  engine::Application::finishLaunches();
  engine::uninstallModules(engine);
  engine::Screen::setBackend(nullptr);
  bot.print();
  return code;
}
#endif

}  // namespace

// The flag makes repeated calls harmless: the second and later ones return at once, so no type is
// registered twice through here.
void registerAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::registerCoreTypes();
  engine::registerModuleTypes();
#if HOLLOWRUN_HAS_GAME
  registerGameTypes();
#endif
}

// Returns 2 for a replay that won't load and 1 when the data folder can't be made; otherwise the
// chosen mode's code.
int run(const Options& o) {
  engine::Log::setConsoleLevel(o.logLevel);
  engine::LogTail tail;
  gLogTail = &tail;
  // Clears the global on every way out. It is declared after tail and so destroyed first, which
  // means gLogTail never points at a dead object.
  struct ForgetTail {
    ~ForgetTail() { gLogTail = nullptr; }
  } forgetTail;
  if (!o.replay.empty()) {
    // A script with a mistake is refused before anything runs; the error names the line.
    engine::InputReplay probe;
    // The probe is thrown away; the run itself gets the path again through moduleOptions.
    if (!probe.load(o.replay)) return 2;
  }
  engine::Log::info("Assets: {}", engine::findAssetRoot().string());
  registerAllTypes();
  engine::ClassWideRegistry::resetAll();
  engine::Random::seed(o.seed);
  std::filesystem::path dataDir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
  std::error_code ec;
  // The error_code form reports failure without throwing, and a folder that already exists is not
  // an error.
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    engine::Log::error("Cannot create the data folder {}: {}", dataDir.string(), ec.message());
    return 1;
  }
  // Tested first, so --check-level wins over --headless and no frame loop or bot starts.
  if (!o.checkLevel.empty()) return checkLevel(o, dataDir);
  if (o.headless) return runHeadless(o, dataDir);
#if HOLLOWRUN_HAS_WINDOW
  return runWindowed(o, dataDir);
#else
  engine::Log::warning("This build has no window support; running headless");
  return runHeadless(o, dataDir);
#endif
}

}  // namespace hollowrun
