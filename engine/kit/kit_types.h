// Registers the kit's designer-tunable pieces with the reflection registry.
#pragma once

namespace engine {
void registerKitTypes();
}
