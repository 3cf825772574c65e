// The standalone look rigs: each can sit on a camera rig by itself and none talks to the
// character controller.
//   Mobile_TouchInput — tracks the first finger on each half of the screen; only the right one
//                       turns the view, smoothed.
//   Touch_Input       — the first touch turns the view directly, no smoothing, no screen half.
//   TouchMovement     — the farther the finger is from where it landed, the faster the view
//                       turns (no pitch limit).
//   CameraRotator     — turns its object about its own up axis at a constant speed (turntable).
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

class Mobile_TouchInput : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<Mobile_TouchInput>> Instance;

  engine::Ref<engine::Transform> cameraTransform;
  float cameraSensitivity = 13.0f;
  float smoothing = 31.0f;
  int leftFingerId = -1;
  int rightFingerId = -1;
  float halfScreenWidth = 0.0f;
  engine::Vector2 lookInput;
  engine::Vector2 smoothedLookInput;
  float cameraPitch = 0.0f;

  void start() override;
  void update() override;
  void UpdateSensitivity(float value) { cameraSensitivity = value; }
  static constexpr const char* kTypeName = "Mobile_TouchInput";
  static void reflect(engine::TypeBuilder<Mobile_TouchInput>& t);

 private:
  void trackFingers();
  void lookAround();
};

class Touch_Input : public engine::Behaviour {
 public:
  float lookSensitivity = 2.0f;
  engine::Ref<engine::Transform> cameraTransform;
  engine::Vector2 lookInput;
  float xRotation = 0.0f;

  void update() override;
  static constexpr const char* kTypeName = "Touch_Input";
  static void reflect(engine::TypeBuilder<Touch_Input>& t);
};

class TouchMovement : public engine::Behaviour {
 public:
  engine::Touch inItTouch{};
  engine::Ref<engine::GameObject> cam;
  float rotX = 0.0f;
  float rotY = 0.0f;
  engine::Vector3 originalRot;
  float upSpeed = 0.5f;
  float direc = -1.0f;

  void start() override;
  void fixedUpdate() override;
  static constexpr const char* kTypeName = "TouchMovement";
  static void reflect(engine::TypeBuilder<TouchMovement>& t);
};

class CameraRotator : public engine::Behaviour {
 public:
  float speed = 10.0f;
  void update() override;
  static constexpr const char* kTypeName = "CameraRotator";
  static void reflect(engine::TypeBuilder<CameraRotator>& t);
};
