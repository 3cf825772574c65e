// Registers the level devices (floor switch, gate, exit door, message zone, level timer, chunk
// spawner and the way-out marker) with the reflection registry. Called once per process by the
// game's type registration.
#pragma once

void registerDeviceTypes();
