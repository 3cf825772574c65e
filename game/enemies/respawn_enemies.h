// RespawnEnemies: keeps exactly one enemy of a kind in the level. Every frame, when its enemy is
// empty or gone, it creates a new copy of enemyPrefab at a random whole-metre point of the
// rectangle between the grid lines (upper lines excluded) at height yPos, so a removed enemy
// is replaced on the next frame. A missing template is logged once. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
}

class RespawnEnemies : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> enemyPrefab;
  engine::Ref<engine::GameObject> enemy;  // the live copy
  int xPos = 0;
  float yPos = 4.0f;
  int zPos = 0;
  int upperRight_zLine = 0;
  int upperRight_xLine = 0;
  int bottomLeft_xLine = 0;
  int bottomLeft_zLine = 0;

  void update() override;

  static constexpr const char* kTypeName = "RespawnEnemies";
  static void reflect(engine::TypeBuilder<RespawnEnemies>& t);

 private:
  bool reported_ = false;
};
