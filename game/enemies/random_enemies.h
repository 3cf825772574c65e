// RandomEnemies: drops enemies in waves at level start. Before its first frame it draws the
// number of rounds (Min_Number to Max_Number - 1); each round creates one enemy_Skeleton and one
// enemy_M_Skeleton at random whole-metre points of the rectangle between the grid lines (upper
// lines excluded), at height yPos, then waits 10 s of game time. The dropped enemies are not
// tracked; after the last round the component stays inert. A missing template is logged once
// and its drops are skipped. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class RandomEnemies : public engine::Behaviour {
 public:
  static constexpr float kRoundInterval = 10.0f;  // seconds

  engine::Ref<engine::GameObject> enemy_Skeleton;
  engine::Ref<engine::GameObject> enemy_M_Skeleton;
  int xPosi = 0;
  int xPos = 0;
  float yPos = 0.32f;
  int zPosi = 0;
  int zPos = 0;
  int enemyCount = 0;  // rounds completed
  int upperRight_zLine = 0;
  int upperRight_xLine = 0;
  int bottomLeft_xLine = 0;
  int bottomLeft_zLine = 0;
  int EnemyNumber = 0;
  int Min_Number = 0;  // inclusive
  int Max_Number = 0;  // exclusive

  engine::Routine EnemyDrop();

  void start() override;

  static constexpr const char* kTypeName = "RandomEnemies";
  static void reflect(engine::TypeBuilder<RandomEnemies>& t);

 private:
  void drop(const engine::Ref<engine::GameObject>& tmpl, int x, int z, const char* field);
  bool reported_ = false;
};
