// CameraRecoil: the kick of the view when a gun fires. Sits on the camera pivot; every shot
// calls RecoilFire(), which pushes the target rotation up (recoilX) and randomly sideways and
// rolled (up to recoilY and recoilZ). Each frame the target decays back towards level
// (returnSpeed) and the applied rotation follows it (snappiness), so quick shots stack and the
// view settles once firing stops. The smoothing state is kept when the object is switched off.
// Called by the guns and the spray marker; main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

class CameraRecoil : public engine::Behaviour {
 public:
  engine::Vector3 currentRotation;  // degrees, the rotation applied now (Euler angles)
  engine::Vector3 targetRotation;   // degrees, where the rotation heads; decays to zero
  float recoilX = 0.0f;             // degrees added to x per shot (its sign chooses up or down)
  float recoilY = 0.0f;             // largest random y kick per shot, degrees
  float recoilZ = 0.0f;             // largest random z kick per shot, degrees
  float snappiness = 0.0f;          // how fast the applied rotation follows the target
  float returnSpeed = 0.0f;         // how fast the target decays to zero

  // One kick: draws the y kick, then the z kick (in that order), and adds (recoilX, y, z).
  void RecoilFire();

  void update() override;

  static constexpr const char* kTypeName = "CameraRecoil";
  static void reflect(engine::TypeBuilder<CameraRecoil>& t);
};
