// Registers the scene-flow component types (intro, main menu, level loader and the four extra
// loaders, pause menu, checkpoints, position save) with the reflection registry. Called once per
// process by the game's type registration.
#pragma once

void registerFlowTypes();
