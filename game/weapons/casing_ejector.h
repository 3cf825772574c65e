// The casing ejectors FP_Shooting and BulletCasing: an animation event of the firing clip
// calls bullet_casing(), which drops one cartridge (an instance of Cardridge01) one metre to
// the right of SpawnPositionCar, turned as SpawnPositionCar is. Each call makes its own
// cartridge at once; ShootingSlowness only keeps a routine waiting afterwards and limits
// nothing. The cartridge's own template decides how long it lives (the range's casings carry a
// RemoveAfter). Without SpawnPositionCar nothing is made. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

// What both ejectors do; each registers its own fields.
class CasingEjector : public engine::Behaviour {
 public:
  float ShootingSlowness = 0.0f;  // seconds the routine waits after a cartridge
  engine::Ref<engine::GameObject> SpawnPositionCar;
  engine::Ref<engine::GameObject> Cardridge01;  // the cartridge template

  void bullet_casing();

 private:
  engine::Routine eject();
};

class FP_Shooting : public CasingEjector {
 public:
  engine::Ref<engine::GameObject> Cardridge;  // kept for scenes that set it; not used
  static constexpr const char* kTypeName = "FP_Shooting";
  static void reflect(engine::TypeBuilder<FP_Shooting>& t);
};

class BulletCasing : public CasingEjector {
 public:
  static constexpr const char* kTypeName = "BulletCasing";
  static void reflect(engine::TypeBuilder<BulletCasing>& t);
};
