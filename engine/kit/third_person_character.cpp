/*
 * Turns a wanted velocity into a yaw and an animator speed; awake finds an animator for Move to
 * use when none was set.
 */
#include "engine/kit/third_person_character.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

#include <cmath>

namespace engine {

void ThirdPersonCharacter::awake() {
  if (!animator) animator = getComponentInChildren<Animator>(true);
}

void ThirdPersonCharacter::Move(const Vector3& move, bool /*crouch*/, bool /*jump*/) {
  Vector3 flat(move.x, 0.0f, move.z);
  float speed = flat.magnitude();
  forwardAmount_ = speed * moveSpeedMultiplier;
  // Set before the early return below, so a zero move still brings the animator's speed down to 0.
  if (Animator* a = animator.get()) a->setFloat("Speed", forwardAmount_);
  // Below a centimetre per second there is no direction worth turning to.
  if (speed < 0.01f) return;
  float targetYaw = std::atan2(flat.x, flat.z) * Mathf::kRad2Deg;
  Transform& t = transform();
  float yaw = t.eulerAngles().y;
  // Turns by at most turnSpeed * dt: at 360 degrees per second and a 0.02 s frame, 7.2 degrees. A
  // yaw of 0 faces +z and 90 faces +x.
  float turned = Mathf::moveTowardsAngle(yaw, targetYaw, turnSpeed * Time::deltaTime());
  t.setRotation(Quaternion::euler(0.0f, turned, 0.0f));
}

void ThirdPersonCharacter::reflect(TypeBuilder<ThirdPersonCharacter>& t) {
  t.field("turnSpeed", &ThirdPersonCharacter::turnSpeed)
      .field("moveSpeedMultiplier", &ThirdPersonCharacter::moveSpeedMultiplier)
      .field("animator", &ThirdPersonCharacter::animator);
}

}  // namespace engine
