// Registers the settings components (the audio hub, the menu's volume sliders, the stored-volume
// applier, the background music and its trigger volumes, the self-playing Sound) with the
// reflection registry. Called once per process by the game's type registration.
#pragma once

void registerAudioManagerTypes();
