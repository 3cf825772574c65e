// The engine modules a headless world or the headless game installs. Which modules exist is
// decided by the build (each HOLLOWRUN_HAS_X is set when its library is part of it), so this is
// the one place that knows them all.
#pragma once

#include <filesystem>

namespace engine {
class Engine;

void registerModuleTypes();
void installHeadlessModules(Engine& engine, const std::filesystem::path& dataDir);
void uninstallHeadlessModules(Engine& engine);
}  // namespace engine
