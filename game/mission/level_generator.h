// LevelGenerator: an endless straight corridor made of chunks, for long runs such as the training
// range's sprint lane. Before the first frame it lays NumberOfLevel chunks end to end along its
// forward direction (the first always template 0, the others picked at random); whenever the
// player has run MInusLevel metres past the oldest live chunk it adds one at the far end and
// removes the oldest, so the same number stays alive. Chunk templates are scene objects or
// prefabs of lGenerator_Length metres each. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class LevelGenerator : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> levelGenerator;  // the chunk templates
  float Spawn = 0.0f;               // metres along forward where the next chunk goes
  float lGenerator_Length = 36.0f;  // metres of one chunk
  int32_t NumberOfLevel = 5;        // chunks placed at start and kept alive
  float MInusLevel = 120.0f;        // metres the player runs past the oldest chunk before the next
  std::vector<engine::Ref<engine::GameObject>> activeLevel;  // live chunks, oldest first
  engine::Ref<engine::Transform> playerTransform;

  void start() override;
  void update() override;

  // Places a copy of template `leveIndex` at forward × Spawn and moves Spawn on by one chunk.
  void SpawnLevel(int leveIndex);
  // Removes the oldest live chunk.
  void RemoveLevel();

  static constexpr const char* kTypeName = "LevelGenerator";
  static void reflect(engine::TypeBuilder<LevelGenerator>& t);

 private:
  int randomTemplate() const;
};
