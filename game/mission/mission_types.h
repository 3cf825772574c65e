// Registers the hostage mission's components (hostages and their spawners and follower, the
// exit, the minimap radar and map reveal, the route line, the pickups, the result screen) with
// the reflection registry. Called once per process by the game's type registration.
#pragma once

void registerMissionTypes();
