#include "game/weapons/camera_recoil.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

using namespace engine;

void CameraRecoil::RecoilFire() {
  const float ry = Random::range(-recoilY, recoilY);
  const float rz = Random::range(-recoilZ, recoilZ);
  targetRotation += Vector3(recoilX, ry, rz);
}

void CameraRecoil::update() {
  targetRotation =
      Vector3::lerp(targetRotation, Vector3::zero(), Mathf::clamp01(returnSpeed * Time::deltaTime()));
  // The follow uses the fixed physics step, not the frame time, so the kick feels the same
  // whatever the frame rate of the device.
  currentRotation = Vector3::slerp(currentRotation, targetRotation, snappiness * Time::fixedDeltaTime());
  transform().setLocalRotation(Quaternion::euler(currentRotation));
}

void CameraRecoil::reflect(TypeBuilder<CameraRecoil>& t) {
  t.field("currentRotation", &CameraRecoil::currentRotation);
  t.field("targetRotation", &CameraRecoil::targetRotation);
  t.field("recoilX", &CameraRecoil::recoilX);
  t.field("recoilY", &CameraRecoil::recoilY);
  t.field("recoilZ", &CameraRecoil::recoilZ);
  t.field("snappiness", &CameraRecoil::snappiness);
  t.field("returnSpeed", &CameraRecoil::returnSpeed);
  t.op("RecoilFire", &CameraRecoil::RecoilFire);
}
