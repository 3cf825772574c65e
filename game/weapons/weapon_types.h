// Registers the weapon components (the three guns, WeaponController, CameraRecoil, WeaponSway)
// with the reflection registry. Called once per process by the game's type registration.
#pragma once

void registerWeaponTypes();
