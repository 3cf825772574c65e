/*
 * Keeps a moving window of chunks around the player. Spawn is the shared cursor: SpawnLevel places
 * at it and advances it, and update() works back from it to find the oldest chunk, so
 * NumberOfLevel and lGenerator_Length have to stay fixed once start() has run. activeLevel is a
 * queue, filled at the back by SpawnLevel and emptied from the front by RemoveLevel.
 */
#include "game/mission/level_generator.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

int LevelGenerator::randomTemplate() const {
  // The upper bound is exclusive, as for every integer draw: the last template is only ever
  // placed by hand, never drawn (a designer's end cap).
  return engine::Random::range(0, static_cast<int>(levelGenerator.size()) - 1);
}

void LevelGenerator::start() {
  if (levelGenerator.empty()) {
    engine::Log::warning("LevelGenerator on '{}': no chunk templates in levelGenerator; nothing is placed",
                         gameObject().name());
    return;
  }
  for (int i = 0; i < NumberOfLevel; ++i) SpawnLevel(i == 0 ? 0 : randomTemplate());
}

void LevelGenerator::update() {
  if (levelGenerator.empty()) return;
  const float playerZ = playerTransform->position().z;
  // Spawn less the length of the live chunks is where the oldest one starts. With the defaults
  // Spawn is 5 * 36 = 180 after start(), so the first swap comes once z passes 120; Spawn is then
  // 216 and the next swap comes past 156. One frame makes one swap at most.
  if (playerZ - MInusLevel > Spawn - lGenerator_Length * static_cast<float>(NumberOfLevel)) {
    SpawnLevel(randomTemplate());
    RemoveLevel();
  }
}

void LevelGenerator::SpawnLevel(int leveIndex) {
  const engine::Transform& self = transform();
  // at() throws on an index outside the template list instead of reading past its end.
  engine::GameObject& chunk = *levelGenerator.at(static_cast<size_t>(leveIndex));
  engine::GameObject* copy = engine::instantiate(chunk, self.forward() * Spawn, self.rotation());
  activeLevel.emplace_back(copy);
  Spawn += lGenerator_Length;
}

void LevelGenerator::RemoveLevel() {
  if (activeLevel.empty()) return;
  // A chunk that is already gone leaves an empty Ref; its entry is still dropped below, so the
  // queue keeps moving.
  if (engine::GameObject* oldest = activeLevel.front().get()) engine::destroy(oldest);
  activeLevel.erase(activeLevel.begin());
}

void LevelGenerator::reflect(engine::TypeBuilder<LevelGenerator>& t) {
  t.field("levelGenerator", &LevelGenerator::levelGenerator)
      .field("Spawn", &LevelGenerator::Spawn)
      .field("lGenerator_Length", &LevelGenerator::lGenerator_Length)
      .field("NumberOfLevel", &LevelGenerator::NumberOfLevel)
      .field("MInusLevel", &LevelGenerator::MInusLevel)
      .field("activeLevel", &LevelGenerator::activeLevel)
      .field("playerTransform", &LevelGenerator::playerTransform);
  t.op("SpawnLevel", &LevelGenerator::SpawnLevel).op("RemoveLevel", &LevelGenerator::RemoveLevel);
}
