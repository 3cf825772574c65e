// Registers the enemies' hit zones (Hitbox, Scifi_HitBox) and the enemy health they forward
// to (EnemiesHealth, EnemyDamage) with the reflection registry. Called once per process by the
// game's type registration.
#pragma once

void registerEnemyHitTypes();
