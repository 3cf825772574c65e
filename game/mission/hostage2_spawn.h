// Hostage2Spawn: the two-hostage spawner. Like HostageSpawn, but each wave places one copy of
// PurpleHostage_Count and one of RedHostage_Count; switched on by HostageSpawnTrigger. Waves
// are ten seconds apart, spots are whole metres inside the spawn rectangle, every copy goes to
// the minimap radar. A missing template or an inverted rectangle is logged once and nothing is
// spawned. Runs once per level; main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}
class HostageRadar;

class Hostage2Spawn : public engine::Behaviour {
 public:
  static constexpr float kWaveInterval = 10.0f;

  engine::Ref<engine::GameObject> PurpleHostage_Count;  // first of every wave
  engine::Ref<engine::GameObject> RedHostage_Count;     // second
  engine::Ref<HostageRadar> minimapHostageMarkers;
  int xPosi = 0;  // x of the red copy
  int xPos = 0;   // x of the purple copy
  float yPos = 0.32f;
  int zPosi = 0;
  int zPos = 0;
  int Hostage_Count = 0;  // waves finished
  int upperRight_zLine = 0;
  int upperRight_xLine = 0;
  int bottomLeft_xLine = 0;
  int bottomLeft_zLine = 0;
  int Hostage_Number = 0;
  int Min_Number = 1;
  int Max_Number = 2;

  void start() override;
  engine::Routine Hostage_Drop();

  static constexpr const char* kTypeName = "Hostage2Spawn";
  static void reflect(engine::TypeBuilder<Hostage2Spawn>& t);
};
