#include "engine/testing/modules.h"

#include "engine/core/engine.h"

namespace engine {

void registerModuleTypes() {}

void installHeadlessModules(Engine& engine, const std::filesystem::path& dataDir) {}

void uninstallHeadlessModules(Engine& engine) {}

}  // namespace engine
