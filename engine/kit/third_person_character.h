// ThirdPersonCharacter: the humanoid character motor of the engine's character kit. Move() takes
// the world-space velocity the character should walk with (a navigation agent's desired
// velocity, usually), turns the body towards it at `turnSpeed` and tells the animator how fast
// the character goes (float parameter "Speed", m/s), so the walk and run cycles match the pace.
// A zero vector makes it stand. Crouch and jump are accepted for callers that pass them; this
// motor has no crouch or jump animation and ignores them.
//
// The motor does not move the object itself: the navigation agent next to it carries the
// position (its updatePosition stays on) and the motor owns the rotation (the follower switches
// the agent's updateRotation off). Called once per frame by its follower; main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

namespace engine {

class Animator;

class ThirdPersonCharacter : public Behaviour {
 public:
  float turnSpeed = 360.0f;          // degrees per second towards the walking direction
  float moveSpeedMultiplier = 1.0f;  // scales the "Speed" the animator is given
  Ref<Animator> animator;            // found on the object or its children when not set

  void awake() override;
  // Turns towards `move` (its horizontal part) and sets the animator's "Speed".
  void Move(const Vector3& move, bool crouch, bool jump);
  // The speed given to the animator by the last Move, m/s.
  float forwardAmount() const { return forwardAmount_; }

  static constexpr const char* kTypeName = "ThirdPersonCharacter";
  static void reflect(TypeBuilder<ThirdPersonCharacter>& t);

 private:
  float forwardAmount_ = 0.0f;
};

}  // namespace engine
