// Registers the terrain's component and its layer settings with the reflection registry.
#pragma once

namespace engine {
void registerTerrainTypes();
}
