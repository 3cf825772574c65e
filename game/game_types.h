// Registers every game component type with the reflection registry (called once at start-up by
// the application and by game test worlds).
#pragma once

void registerGameTypes();
