// Registers the core's own component types (Component, Behaviour, Transform) with the
// reflection registry. Called once at start-up by the application and by test worlds.
#pragma once

namespace engine {
void registerCoreTypes();
}
