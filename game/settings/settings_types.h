// Registers the settings components (for now the level's AudioManager) with the reflection
// registry. Called once per process by the game's type registration.
#pragma once

void registerAudioManagerTypes();
