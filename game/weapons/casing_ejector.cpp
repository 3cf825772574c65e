/*
 * Both ejector types share one path: bullet_casing() starts eject() as a routine, which makes the
 * cartridge before its only wait. Overlapping calls therefore run side by side without delaying
 * each other. The reflect functions differ only in the extra Cardridge field of FP_Shooting.
 */
#include "game/weapons/casing_ejector.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

using namespace engine;

void CasingEjector::bullet_casing() { startRoutine(eject()); }

Routine CasingEjector::eject() {
  GameObject* spawn = SpawnPositionCar.get();
  if (!spawn) {
    Log::warning("{} on '{}': SpawnPositionCar is not set, no cartridge is made", typeName(), name());
    co_return;
  }
  // right() has length 1 and turns with the spawn object, so the offset follows its heading.
  const Transform& at = spawn->transform();
  instantiate(*Cardridge01, at.position() + at.right(), at.rotation());
  co_await wait(ShootingSlowness);
}

void FP_Shooting::reflect(TypeBuilder<FP_Shooting>& t) {
  // The inherited members are cast to pointers of the subclass because the builder is typed per
  // class; Cardridge is FP_Shooting's own and needs no cast.
  t.field("ShootingSlowness", static_cast<float FP_Shooting::*>(&CasingEjector::ShootingSlowness));
  t.field("SpawnPositionCar", static_cast<Ref<GameObject> FP_Shooting::*>(&CasingEjector::SpawnPositionCar));
  t.field("Cardridge", &FP_Shooting::Cardridge);
  t.field("Cardridge01", static_cast<Ref<GameObject> FP_Shooting::*>(&CasingEjector::Cardridge01));
  t.op("bullet_casing", static_cast<void (FP_Shooting::*)()>(&CasingEjector::bullet_casing));
}

void BulletCasing::reflect(TypeBuilder<BulletCasing>& t) {
  t.field("ShootingSlowness", static_cast<float BulletCasing::*>(&CasingEjector::ShootingSlowness));
  t.field("SpawnPositionCar", static_cast<Ref<GameObject> BulletCasing::*>(&CasingEjector::SpawnPositionCar));
  t.field("Cardridge01", static_cast<Ref<GameObject> BulletCasing::*>(&CasingEjector::Cardridge01));
  t.op("bullet_casing", static_cast<void (BulletCasing::*)()>(&CasingEjector::bullet_casing));
}
