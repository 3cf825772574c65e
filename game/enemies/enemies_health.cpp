#include "game/enemies/enemies_health.h"

void EnemiesHealth::TakeDamage(int damageAmount) {
  if (isDead) return;
  if (enemyHP <= 0) return;
  enemyHP -= damageAmount;
  // A hit that does not kill sets no animation parameter on a melee enemy.
  if (enemyHP <= 0) Die();
}

void EnemiesHealth::Die() {
  if (isDead) return;
  isDead = true;
}

void EnemiesHealth::reflect(engine::TypeBuilder<EnemiesHealth>& t) {
  t.field("enemyHP", &EnemiesHealth::enemyHP);
  t.field("isDead", &EnemiesHealth::isDead);
  t.op("TakeDamage", &EnemiesHealth::TakeDamage);
}
