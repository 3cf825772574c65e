// Registers the settings components with the reflection registry: the audio hub, the menu's
// volume sliders, the stored-volume applier, the background music and its trigger volumes, the
// self-playing Sound (registerAudioManagerTypes, which also calls registerSettingsTypes), and
// the options: frame rate and quality, graphics panel, links, language, localized labels,
// controls, the options window and its pointer-free navigation (registerSettingsTypes).
// Called once per process by the game's type registration.
#pragma once

void registerAudioManagerTypes();
void registerSettingsTypes();
