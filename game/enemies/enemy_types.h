// Registers the enemies' types with the reflection registry. Called once per process by the
// game's type registration.
//
// registerEnemyHitTypes(): the hit zones (Hitbox, Scifi_HitBox) and the enemy health they
// forward to (EnemiesHealth, EnemyDamage) — all the guns need.
// registerEnemyTypes(): every enemy type: the above, the ragdoll, the plain ragdoll target, the
// patrol-chase-attack enemy and its projectile, the soldier and its aim, the melee enemy's
// state behaviours, event handlers and weapon, the detection enemy, the spawners, the drops and
// the idle despawn.
#pragma once

void registerEnemyHitTypes();
void registerEnemyTypes();
