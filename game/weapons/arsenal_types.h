// Registers the grenades, the spray marker and the explosion effect with the reflection
// registry. Called once per process by the game's type registration.
#pragma once

void registerArsenalTypes();
