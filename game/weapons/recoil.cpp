/*
 * Smooths the kick in two stages: shots add to currentRecoilPos, and finalRecoilPos chases it to
 * give the visible offset.
 */
#include "game/weapons/recoil.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

using namespace engine;

void Recoil::TriggerRecoil() { currentRecoilPos += kickBackAmount; }

void Recoil::update() {
  const float dt = Time::deltaTime();
  // With dt 0.02 and the default speeds, a kick of -1 decays to -0.6 and the offset moves from 0
  // to -0.12. The clamp stops long frames overshooting.
  currentRecoilPos += (0.0f - currentRecoilPos) * Mathf::clamp01(returnSpeed * dt);
  finalRecoilPos += (currentRecoilPos - finalRecoilPos) * Mathf::clamp01(kickBackSpeed * dt);
  cameraRecoil->setLocalPosition(Vector3(0.0f, 0.0f, finalRecoilPos));
}

void Recoil::reflect(TypeBuilder<Recoil>& t) {
  t.field("cameraRecoil", &Recoil::cameraRecoil);
  t.field("kickBackAmount", &Recoil::kickBackAmount);
  t.field("kickBackSpeed", &Recoil::kickBackSpeed);
  t.field("returnSpeed", &Recoil::returnSpeed);
  t.field("currentRecoilPos", &Recoil::currentRecoilPos);
  t.field("finalRecoilPos", &Recoil::finalRecoilPos);
  t.op("TriggerRecoil", &Recoil::TriggerRecoil);
}
