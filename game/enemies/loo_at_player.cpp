#include "game/enemies/loo_at_player.h"

#include "engine/core/engine.h"

void LooATPLayer::update() {
  engine::Transform* target = thePlayer.get();
  if (!target) {
    // A soldier made from a template cannot point into the scene: it aims at the level's player.
    engine::GameObject* player = engine::findWithTag("Player");
    if (!player) return;
    thePlayer = &player->transform();
    target = &player->transform();
  }
  transform().lookAt(target->position());
}

void LooATPLayer::reflect(engine::TypeBuilder<LooATPLayer>& t) {
  t.field("thePlayer", &LooATPLayer::thePlayer);
}
