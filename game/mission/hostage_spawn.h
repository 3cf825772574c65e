// HostageSpawn: brings four hostages per wave into the level once the player walks into its
// trigger (Hostage4SpawnTrigger switches it on). It draws the number of waves from Min_Number to
// Max_Number (upper bound excluded), then each wave places a copy of each of its four templates
// at a random whole-metre spot inside the spawn rectangle, hands every copy to the minimap radar
// and waits ten seconds. Spots are not checked against walls: keeping the rectangle on open
// floor is the level designer's job.
//
// Lifecycle: off -> switched on -> its waves -> done; it runs once per level. A missing template
// or an inverted rectangle is logged once and nothing is spawned. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}
class HostageRadar;

class HostageSpawn : public engine::Behaviour {
 public:
  // Seconds between waves (and after the last one).
  static constexpr float kWaveInterval = 10.0f;

  engine::Ref<engine::GameObject> Hostage_Purple;    // first of every wave
  engine::Ref<engine::GameObject> Hostage_Red;       // third
  engine::Ref<engine::GameObject> Hostage_Purple_2;  // second
  engine::Ref<engine::GameObject> Hostage_Red_2;     // fourth
  engine::Ref<HostageRadar> minimapHostageMarkers;
  int Purple_xPos = 0, Purple_zPos = 0;
  int Purple_xPos_2 = 0, Purple_zPos_2 = 0;
  float yPos = 0.32f;  // height of every copy
  int Red_xPosi = 0, Red_zPosi = 0;
  int Red_xPosi_2 = 0, Red_zPosi_2 = 0;
  int HostageCount = 0;  // waves finished
  int upperRight_zLine = 0;
  int upperRight_xLine = 0;
  int bottomLeft_xLine = 0;
  int bottomLeft_zLine = 0;
  int HostageNumber = 0;  // waves, drawn when the spawner starts
  int Min_Number = 1;
  int Max_Number = 2;

  void start() override;
  engine::Routine EnemyDrop();

  static constexpr const char* kTypeName = "HostageSpawn";
  static void reflect(engine::TypeBuilder<HostageSpawn>& t);
};
