// The two states of the aim camera (CameraAimScript): HipFire and Aiming, switched by the right
// mouse button. Entering one sets the animation flag "Aiming" and the field of view the camera
// wants. They hold no data: one of each lives in the camera script and is reused.
// Called by CameraAimScript every frame; main thread only.
#pragma once

class CameraAimScript;

class Aim_BaseScript {
 public:
  virtual ~Aim_BaseScript() = default;
  virtual void EnterState(CameraAimScript& aim) = 0;
  virtual void UpdateState(CameraAimScript& aim) = 0;
};

class HipFire : public Aim_BaseScript {
 public:
  void EnterState(CameraAimScript& aim) override;
  void UpdateState(CameraAimScript& aim) override;
};

class Aiming : public Aim_BaseScript {
 public:
  void EnterState(CameraAimScript& aim) override;
  void UpdateState(CameraAimScript& aim) override;
};
