/*
 * Exposes the limb marker's health link to reflection by name.
 */
#include "game/enemies/hit_box.h"

#include "game/enemies/enemy_health.h"

void HitBox::reflect(engine::TypeBuilder<HitBox>& t) { t.field("enemyHealth", &HitBox::enemyHealth); }
