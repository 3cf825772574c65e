/*
 * Work is split between the frame and the physics step. update() latches the jump press, detects
 * landing, turns the view and picks the sensitivity for the next look; fixedUpdate() reads the
 * movement input, builds m_MoveDir, moves the capsule, then advances footsteps and camera bob from
 * the resulting velocity. m_Jump carries the jump request from one to the other, and m_MoveDir.y
 * keeps the vertical speed between steps. start() must fetch the controller and audio source
 * first, since both paths dereference them without a check.
 */
#include "game/player/character_movement.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/math/mathf.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/cursor.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/common/device_manager.h"
#include "game/common/sound_pick.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/weapon_controller.h"

#include <limits>

using namespace engine;

namespace {

// Indices other than 1 and 2 fall back to the pistol arms, so the lookup has a tag for whatever
// index comes in.
const char* characterTagFor(int weaponIndex) {
  if (weaponIndex == 1) return "rifleCharacter";
  if (weaponIndex == 2) return "sniperCharacter";
  return "pistolCharacter";
}

Animator* animatorWithTag(const char* tag) {
  GameObject* go = findWithTag(tag);
  return go ? go->getComponent<Animator>() : nullptr;
}

}  // namespace

void CharacterMovement::start() {
  Instance = this;
  if (Animator* a = animatorWithTag("pistolCharacter")) Character = a;
  lookSensitivity = Device_Manager::isMobilePlatform() ? Android_Sensitivity : Windows_Sensitivity;
  m_AudioSource = getComponent<AudioSource>();
  m_CharacterController = getComponent<CharacterController>();
  m_Camera = Camera::main();
  screenWidth = Screen::width();
  // The resting height saved here is what UpdateCameraPosition returns to when the body stands
  // still or is in the air.
  if (Transform* cam = cameraTransform.get()) m_OriginalCameraPosition = cam->localPosition();
  m_FovKick.setup(m_Camera.get());
  m_HeadBob.setup(cameraTransform.get(), m_StepInterval);
  m_Jumping = false;
  m_StepCycle = 0.0f;
  m_NextStep = 0.0f;
}

void CharacterMovement::update() {
  // The arms of the gun in hand; a hidden or missing model keeps the previous animator.
  if (Animator* a = animatorWithTag(characterTagFor(WeaponController::currentWeaponIndex))) Character = a;

  const bool mobile = Device_Manager::isMobilePlatform();
  // A key-down lasts one frame and may fall between two physics steps, so the press is latched
  // here and cleared by fixedUpdate() once the jump starts. A press made in the air therefore
  // stays pending until a grounded step.
  if (!m_Jump) m_Jump = mobile ? VirtualInput::getButtonDown("Jump") : Input::getKeyDown(Key::Space);

  CharacterController& body = *m_CharacterController;
  const bool grounded = body.isGrounded();
  // True only on the first grounded frame after an airborne one, so the dip and the landing sound
  // start once per landing.
  if (!m_PreviouslyGrounded && grounded) {
    startRoutine(m_JumpBob.dip());
    PlayLandingSound();
    m_MoveDir.y = 0.0f;
    m_Jumping = false;
  }
  // Walking off a ledge: the fall starts from rest, not from the stick-to-ground speed.
  if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0.0f;
  // Stored after both edge tests above, which need the previous frame's value.
  m_PreviouslyGrounded = grounded;

  // The look uses the sensitivity chosen at the end of the previous frame.
  if (mobile)
    MobileTouch_Input();
  else
    MouseLook_Input();

  SniperGun_Script* sniper = sniperGun.get();
  if (sniper && sniper->isScoped)
    lookSensitivity = 3.0f;
  else
    lookSensitivity = mobile ? Android_Sensitivity : Windows_Sensitivity;
  PistolGun_Script* pistol = pistolGun.get();
  Gun_Script* rifle = rifleGun.get();
  // Tested after the scope, so firing wins: a scoped sniper that is shooting gets 6, not 3.
  if ((pistol && pistol->isShooting) || (rifle && rifle->isShooting) || (sniper && sniper->isShooting))
    lookSensitivity = 6.0f;
}

void CharacterMovement::fixedUpdate() {
  // Has to come first, because it fills the m_Input that the direction below is built from.
  float speed = GetInput();
  CharacterController& body = *m_CharacterController;
  Vector3 desiredMove = transform().forward() * m_Input.y + transform().right() * m_Input.x;

  RaycastHit hit;
  // Sweeps a sphere of the capsule's radius down by half its height to find the ground normal,
  // ignoring triggers.
  Physics::sphereCast(transform().position(), body.radius, Vector3::down(), hit, body.height / 2.0f,
                      Physics::kAllLayers, QueryTriggerInteraction::Ignore);
  // A miss leaves a zero normal, which leaves the move as it is.
  Vector3 normal = hit.normal;
  if (normal.sqrMagnitude() >= std::numeric_limits<float>::min())
    desiredMove = Vector3::projectOnPlane(desiredMove, normal);
  // Discards the length, so a half-pushed stick moves at full speed. After projection the unit
  // vector lies along the slope and only its x and z are used: straight up a 45 degree slope, a
  // speed of 5 gives about 3.5 horizontally.
  desiredMove = desiredMove.normalized();

  m_MoveDir.x = desiredMove.x * speed;
  m_MoveDir.z = desiredMove.z * speed;

  const float dt = Time::fixedDeltaTime();
  if (body.isGrounded()) {
    // A constant downward speed keeps the capsule pressed to the ground, so isGrounded() holds on
    // slopes and small steps. A jump overwrites it within the same step.
    m_MoveDir.y = -m_StickToGroundForce;
    if (m_Jump) {
      m_MoveDir.y = m_JumpSpeed;
      PlayJumpSound();
      m_Jump = false;
      m_Jumping = true;
    }
  } else {
    // Speed builds up from step to step here, which is why the landing and ledge code in update()
    // resets m_MoveDir.y.
    m_MoveDir += Physics::gravity() * m_GravityMultiplier * dt;
  }
  m_CollisionFlags = body.move(m_MoveDir * dt);

  // Both calls read the controller's velocity, so they follow the move.
  ProgressStepCycle(speed);
  UpdateCameraPosition(speed);
}

// Reads the axes, feeds the animator, stores the direction in m_Input and returns the walk or
// sprint speed. It also updates m_IsWalking, which the step cycle and head bob use later in the
// same physics step.
float CharacterMovement::GetInput() {
  const bool mobile = Device_Manager::isMobilePlatform();
  float horizontal = mobile ? VirtualInput::getAxis("Horizontal") : Input::getAxis("Horizontal");
  float vertical = mobile ? VirtualInput::getAxis("Vertical") : Input::getAxis("Vertical");
  // Takes the raw axes before the length limit below, so a full diagonal sends 2.
  if (Animator* a = Character.get()) a->setFloat("isWalking", std::fabs(horizontal) + std::fabs(vertical));

  bool wasWalking = m_IsWalking;
  bool sprinting = mobile ? VirtualInput::getButton("Sprint") : Input::getKey(Key::LeftShift);
  float speed = sprinting ? m_RunSpeed : m_WalkSpeed;
  m_IsWalking = !sprinting;
  m_Input = {horizontal, vertical};
  if (Animator* a = Character.get()) a->setBool("isRunning", m_IsWalking);
  // Limits diagonals: (1, 1) has length 1.41 and becomes about (0.71, 0.71), while shorter inputs
  // stay as they are.
  if (m_Input.sqrMagnitude() > 1.0f) m_Input = m_Input.normalized();

  // Fires only in the step where sprint changes, and only if the body is moving, so pressing
  // sprint at a standstill leaves the view alone.
  if (m_IsWalking != wasWalking && m_UseFovKick && m_CharacterController->velocity().sqrMagnitude() > 0.0f) {
    // A new kick replaces whatever ran before (a landing dip included).
    stopAllRoutines();
    startRoutine(m_IsWalking ? m_FovKick.kickDown() : m_FovKick.kickUp());
  }
  return speed;
}

// The cycle grows with measured velocity plus the chosen speed. Walking at 5 adds (5 + 5) * 0.02 =
// 0.2 per 0.02 s step, so an interval of 5 gives a footstep about every half second. Without input
// or velocity the cycle pauses and keeps its value.
void CharacterMovement::ProgressStepCycle(float speed) {
  CharacterController& body = *m_CharacterController;
  if (body.velocity().sqrMagnitude() > 0.0f && (m_Input.x != 0.0f || m_Input.y != 0.0f)) {
    m_StepCycle += (body.velocity().magnitude() + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten)) *
                   Time::fixedDeltaTime();
  }
  if (!(m_StepCycle > m_NextStep)) return;
  m_NextStep = m_StepCycle + m_StepInterval;
  PlayFootStepAudio();
}

void CharacterMovement::PlayFootStepAudio() {
  // The threshold has already advanced by now, so a step that falls due in the air is dropped, not
  // postponed.
  if (!m_CharacterController->isGrounded()) return;
  if (m_FootstepSounds.size() < 2) return;  // the pick needs a clip besides the last one played
  AudioSource& source = *m_AudioSource;
  source.clip = pickWithoutRepeat(m_FootstepSounds);
  source.playOneShot(source.clip);
}

void CharacterMovement::PlayJumpSound() {
  AudioSource& source = *m_AudioSource;
  source.clip = m_JumpSound;
  source.play();
}

void CharacterMovement::PlayLandingSound() {
  AudioSource& source = *m_AudioSource;
  source.clip = m_LandSound;
  source.play();
  // Puts the next footstep half a unit after the landing, so it neither coincides with the landing
  // sound nor waits for the old threshold.
  m_NextStep = m_StepCycle + 0.5f;
}

void CharacterMovement::UpdateCameraPosition(float speed) {
  if (!m_UseHeadBob) return;
  Transform& cam = *cameraTransform;
  CharacterController& body = *m_CharacterController;
  float bodySpeed = body.velocity().magnitude();
  Vector3 p;
  if (bodySpeed > 0.0f && body.isGrounded()) {
    p = m_HeadBob.doHeadBob(bodySpeed + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten),
                            Time::fixedDeltaTime());
    p.y -= m_JumpBob.offset();
  } else {
    p = cam.localPosition();
    // Only the height returns to rest; x and z stay where the last bob left them. The dip offset
    // applies in both branches, so a landing shows even when standing still.
    p.y = m_OriginalCameraPosition.y - m_JumpBob.offset();
  }
  cam.setLocalPosition(p);
}

// The flags are assigned when move() returns, so a callback raised during the move sees those of
// the previous step.
void CharacterMovement::onControllerColliderHit(const ControllerColliderHit& hit) {
  // Standing on something and touching nothing else pushes nothing.
  if (m_CollisionFlags == CollisionFlags::Below) return;
  Rigidbody* body = hit.rigidbody();
  if (!body || body->isKinematic) return;
  // The impulse is a tenth of the player's velocity, applied at the contact point, so an
  // off-centre hit also spins the body.
  body->addForceAtPosition(m_CharacterController->velocity() * 0.1f, hit.point, ForceMode::Impulse);
}

void CharacterMovement::mouseSensiOFF() {
  m_cursorIsLocked = false;
  // The zero reaches lookSensitivity only through the choice at the end of update().
  if (!Device_Manager::isMobilePlatform()) Windows_Sensitivity = 0.0f;
}

// Writes fixed numbers, so a value set in the sensitivity field earlier is not brought back.
void CharacterMovement::mouseSensiON() {
  m_cursorIsLocked = true;
  if (Device_Manager::isMobilePlatform())
    Android_Sensitivity = 13.0f;
  else
    Windows_Sensitivity = 6.0f;
}

// Passing true only sets the flag; the cursor itself is locked by the next InternalLockUpdate().
// Passing false frees it here, because that method no longer runs once the flag is off.
void CharacterMovement::SetCursorLock(bool value) {
  lockCursor = value;
  if (!lockCursor) {
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
  }
}

void CharacterMovement::UpdateCursorLock() {
  if (lockCursor) InternalLockUpdate();
}

void CharacterMovement::UpdateSensitivity(float value) { lookSensitivity = value; }

void CharacterMovement::InternalLockUpdate() {
  // Releasing the right button undoes mouseSensiOFF(): the look returns and the cursor locks again
  // in this same call.
  if (Input::getMouseButtonUp(MouseButton::Right)) mouseSensiON();
  if (m_cursorIsLocked) {
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
  } else {
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
  }
}

void CharacterMovement::turnBody(float degrees) { transform().rotate(Vector3::up(), degrees, Space::Self); }

void CharacterMovement::setCameraPitch(float degrees) {
  // Replaces the whole local rotation, so any yaw or roll on the camera is cleared.
  cameraTransform->setLocalRotation(Quaternion::euler(degrees, 0.0f, 0.0f));
}

void CharacterMovement::MobileTouch_Input() {
  const float dt = Time::deltaTime();
  const float s = lookSensitivity;
  // With smoothTime 100 the factor reaches 1 at frames of 0.01 s or longer, so the look then
  // follows the finger directly; smaller values add lag.
  const float factor = Mathf::clamp(smoothTime * dt, 0.0f, 1.0f);
  if (Input::touchCount() == 0) {
    lookInput += (Vector2::zero() - lookInput) * factor;
    return;
  }
  const int half = screenWidth / 2;
  for (const Touch& t : Input::touches()) {
    // Only touches right of the middle turn the view: on a 1920 wide screen x must exceed 960. The
    // width is the one read in start().
    if (!(t.position.x > static_cast<float>(half))) continue;
    if (t.phase == TouchPhase::Moved) {
      Vector2 target{t.deltaPosition.x * s * dt, t.deltaPosition.y * s * dt};
      lookInput += (target - lookInput) * factor;
      // The pitch is kept as an absolute angle so it can be limited to straight up and straight
      // down, while yaw is applied as a relative turn.
      xRotation = Mathf::clamp(xRotation - lookInput.y, -90.0f, 90.0f);
      setCameraPitch(xRotation);
      turnBody(lookInput.x);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      lookInput += (Vector2::zero() - lookInput) * factor;
    }
  }
}

void CharacterMovement::MouseLook_Input() {
  float mx = Input::getAxis("Mouse X") * lookSensitivity;
  float my = Input::getAxis("Mouse Y") * lookSensitivity;
  xRotation = Mathf::clamp(xRotation - my, -90.0f, 90.0f);
  setCameraPitch(xRotation);
  turnBody(mx);
  // Runs on the desktop path only, after the look, so a lock change made here affects the next
  // frame's cursor.
  if (lockCursor) InternalLockUpdate();
}

void CharacterMovement::reflect(TypeBuilder<CharacterMovement>& t) {
  t.classWide("Instance", Instance);
  t.field("m_IsWalking", &CharacterMovement::m_IsWalking)
      .field("m_WalkSpeed", &CharacterMovement::m_WalkSpeed)
      .field("m_RunSpeed", &CharacterMovement::m_RunSpeed)
      .field("m_RunstepLenghten", &CharacterMovement::m_RunstepLenghten)
      .field("m_JumpSpeed", &CharacterMovement::m_JumpSpeed)
      .field("m_StickToGroundForce", &CharacterMovement::m_StickToGroundForce)
      .field("m_GravityMultiplier", &CharacterMovement::m_GravityMultiplier)
      .field("m_UseFovKick", &CharacterMovement::m_UseFovKick)
      .field("m_FovKick", &CharacterMovement::m_FovKick)
      .field("m_UseHeadBob", &CharacterMovement::m_UseHeadBob)
      .field("m_HeadBob", &CharacterMovement::m_HeadBob)
      .field("m_JumpBob", &CharacterMovement::m_JumpBob)
      .field("m_StepInterval", &CharacterMovement::m_StepInterval)
      .field("m_FootstepSounds", &CharacterMovement::m_FootstepSounds)
      .field("m_JumpSound", &CharacterMovement::m_JumpSound)
      .field("m_LandSound", &CharacterMovement::m_LandSound)
      .field("Windows_Sensitivity", &CharacterMovement::Windows_Sensitivity)
      .field("Android_Sensitivity", &CharacterMovement::Android_Sensitivity)
      .field("smoothTime", &CharacterMovement::smoothTime)
      .field("cameraTransform", &CharacterMovement::cameraTransform)
      .field("lockCursor", &CharacterMovement::lockCursor)
      .field("pistolGun", &CharacterMovement::pistolGun)
      .field("rifleGun", &CharacterMovement::rifleGun)
      .field("sniperGun", &CharacterMovement::sniperGun);
  // These methods are registered by name, so renaming one also means changing its string here.
  t.op("mouseSensiOFF", &CharacterMovement::mouseSensiOFF)
      .op("mouseSensiON", &CharacterMovement::mouseSensiON)
      .op("SetCursorLock", &CharacterMovement::SetCursorLock)
      .op("UpdateCursorLock", &CharacterMovement::UpdateCursorLock)
      .op("UpdateSensitivity", &CharacterMovement::UpdateSensitivity);
}
