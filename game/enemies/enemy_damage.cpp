#include "game/enemies/enemy_damage.h"

#include "engine/anim/animator.h"

void EnemyDamage::TakeDamage(int damageAmount) {
  if (isDead) return;
  if (enemyHP <= 0) return;
  enemyHP -= damageAmount;
  if (enemyHP <= 0) {
    Die();
    return;
  }
  // The flinch is only a visual: a soldier without an animator still takes the damage.
  if (engine::Animator* a = SciFi_Animation.get()) a->setTrigger("Damage");
}

void EnemyDamage::Die() {
  if (isDead) return;
  isDead = true;
}

void EnemyDamage::reflect(engine::TypeBuilder<EnemyDamage>& t) {
  t.field("enemyHP", &EnemyDamage::enemyHP);
  t.field("SciFi_Animation", &EnemyDamage::SciFi_Animation);
  t.field("isDead", &EnemyDamage::isDead);
  t.op("TakeDamage", &EnemyDamage::TakeDamage);
}
