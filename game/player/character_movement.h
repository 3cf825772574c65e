// CharacterMovement: the player's body in every level. It moves the character capsule once per
// physics step (walk, sprint, jump, gravity, a stick-to-ground speed), plays footsteps on a step
// cycle, bobs the camera, kicks the field of view when a sprint starts or stops, turns the view
// with the touch look (phones) or the mouse look (desktop), chooses the look sensitivity every
// frame (a raised scope and firing lower it) and keeps the animator of the weapon arms in hand
// fed with "isWalking" and "isRunning". Panels freeze and restore the mouse look through
// Instance (mouseSensiOFF / mouseSensiON).
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/kit/fov_kick.h"
#include "engine/kit/head_bob.h"
#include "engine/kit/landing_dip.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/character_controller.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
}  // namespace engine
class PistolGun_Script;
class Gun_Script;
class SniperGun_Script;

class CharacterMovement : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<CharacterMovement>> Instance;

  bool m_IsWalking = true;
  float m_WalkSpeed = 5.0f;
  float m_RunSpeed = 9.0f;
  float m_RunstepLenghten = 0.7f;
  float m_JumpSpeed = 6.0f;
  float m_StickToGroundForce = 10.0f;
  float m_GravityMultiplier = 2.0f;
  bool m_UseFovKick = true;
  engine::FovKick m_FovKick;
  bool m_UseHeadBob = true;
  engine::HeadBob m_HeadBob;
  engine::LandingDip m_JumpBob;
  float m_StepInterval = 5.0f;
  std::vector<std::shared_ptr<engine::AudioClip>> m_FootstepSounds;
  std::shared_ptr<engine::AudioClip> m_JumpSound;
  std::shared_ptr<engine::AudioClip> m_LandSound;
  float lookSensitivity = 0.0f;
  float Windows_Sensitivity = 6.0f;
  float Android_Sensitivity = 15.0f;
  float smoothTime = 100.0f;
  engine::Ref<engine::Transform> cameraTransform;
  int screenWidth = 0;
  engine::Vector2 lookInput;
  float xRotation = 0.0f;
  bool m_Jump = false;
  engine::Vector2 m_Input;
  engine::Vector3 m_MoveDir;
  engine::CollisionFlags m_CollisionFlags = engine::CollisionFlags::None;
  bool m_PreviouslyGrounded = false;
  engine::Vector3 m_OriginalCameraPosition;
  float m_StepCycle = 0.0f;
  float m_NextStep = 0.0f;
  bool m_Jumping = false;
  bool m_cursorIsLocked = true;
  bool lockCursor = true;
  engine::Ref<engine::Animator> Character;
  engine::Ref<engine::Camera> m_Camera;
  engine::Ref<engine::AudioSource> m_AudioSource;
  engine::Ref<engine::CharacterController> m_CharacterController;
  engine::Ref<PistolGun_Script> pistolGun;
  engine::Ref<Gun_Script> rifleGun;
  engine::Ref<SniperGun_Script> sniperGun;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;

  // Freezes the mouse look and frees the cursor (a panel opens); on phones only clears the
  // cursor flag.
  void mouseSensiOFF();
  // Restores the look: desktop sensitivity 6 and a locked cursor; on phones touch sensitivity 13.
  void mouseSensiON();
  void SetCursorLock(bool value);
  void UpdateCursorLock();
  void UpdateSensitivity(float value);

  static constexpr const char* kTypeName = "CharacterMovement";
  static void reflect(engine::TypeBuilder<CharacterMovement>& t);

 private:
  float GetInput();
  void ProgressStepCycle(float speed);
  void UpdateCameraPosition(float speed);
  void PlayFootStepAudio();
  void PlayJumpSound();
  void PlayLandingSound();
  void InternalLockUpdate();
  void MobileTouch_Input();
  void MouseLook_Input();
  void turnBody(float degrees);
  void setCameraPitch(float degrees);
};
