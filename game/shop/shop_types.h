// Registers the kill-points shop (InGameBUY) with the reflection registry. Called once per
// process by the game's type registration.
#pragma once

void registerShopTypes();
