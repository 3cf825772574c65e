// The engine modules every run installs, in one list: the headless game, the windowed game and
// every test world (engine::testing::World) call the same functions, so a module added here is
// part of all three. Each entry registers its component types once per process and installs
// its system into an Engine; the list's order is the order of the systems in the frame.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace engine {
class Engine;
class Window;

struct ModuleOptions {
  bool headless = true;
  std::filesystem::path dataDir;  // preference store
  bool mobile = false;            // the phone build (--mobile)
  std::string recordPath;         // --record
  std::string replayPath;         // --replay
  Window* window = nullptr;       // windowed runs: the renderer draws into it
};

// One engine module: what it registers, installs and takes down. Any of the three may be empty.
struct EngineModule {
  const char* name;
  void (*registerTypes)();
  void (*install)(Engine& engine, const ModuleOptions& options);
  void (*uninstall)(Engine& engine);
};

// Every module, in install order.
std::span<const EngineModule> engineModules();

// Registers the component types of every module (call once per process, after the core types).
void registerModuleTypes();
void installModules(Engine& engine, const ModuleOptions& options);
void uninstallModules(Engine& engine);

inline void installHeadlessModules(Engine& engine, const std::filesystem::path& dataDir) {
  ModuleOptions o;
  o.dataDir = dataDir;
  installModules(engine, o);
}
inline void uninstallHeadlessModules(Engine& engine) { uninstallModules(engine); }
}  // namespace engine
