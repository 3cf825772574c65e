// The engine modules a test world, the headless game and the windowed game install. Which
// modules exist is decided by the build (each HOLLOWRUN_HAS_X is set when its library is part of
// it), so this is the one place that knows them all and their order in the frame.
#pragma once

#include <filesystem>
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
