// Registers the accessibility and phone-play components (captions, text size, aim slowdown,
// button hints, the touch layout applier, the options panel and the quick turn) with the
// reflection registry. Called once per process by the game's type registration.
#pragma once

void registerAccessibilityTypes();
