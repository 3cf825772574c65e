// CharacterController: the kinematic capsule a first-person player or a walking character moves
// with. It is not simulated: game code calls move(delta) once per step, and the capsule sweeps
// through the world, sliding along walls, stepping over ledges up to stepOffset, snapping down
// onto ground it walks over, and standing still on slopes up to slopeLimit. Steeper slopes are
// walls for walking and slide the capsule down when it moves into them. The capsule is always
// upright (world Y), keeps `skinWidth` of air to what it touches, and blocks dynamic bodies.
// Trigger volumes it enters report onTriggerEnter/onTriggerExit like a body would.
//
// Every collider touched during a move is sent once, as onControllerColliderHit, to the
// behaviours of the capsule's object before move() returns. Lifecycle as for Collider.
// Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

// Which parts of the capsule touched something during the last move (bit flags).
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

class CharacterController : public Collider {
 public:
  ~CharacterController() override;

  float radius = 0.5f;
  float height = 2.0f;             // total, caps included
  float stepOffset = 0.3f;         // highest ledge it walks up, metres
  float slopeLimit = 45.0f;        // steepest walkable slope, degrees
  float skinWidth = 0.08f;         // air kept between the capsule and what it touches
  float minMoveDistance = 0.001f;  // shorter moves are skipped (no jitter from tiny inputs)

  // Moves the capsule by `delta` (world metres) and returns what it touched. On a disabled or
  // inactive controller it logs a warning and returns None.
  CollisionFlags move(const Vector3& delta);
  // Walks at `speed` (m/s, its vertical part ignored) for this frame's duration with the world's
  // gravity; returns isGrounded().
  bool simpleMove(const Vector3& speed);
  // Whether the last move touched something below.
  bool isGrounded() const { return any(collisionFlags_ & CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }
  // Distance actually moved by the last move divided by the step's duration (m/s).
  Vector3 velocity() const { return velocity_; }

  // World position of the capsule's centre.
  Vector3 worldCapsuleCenter() const;
  float scaledRadius() const;
  float scaledHeight() const;

  ColliderShape shape() const override;
  void onDisable() override;
  static constexpr const char* kTypeName = "CharacterController";
  static void reflect(TypeBuilder<CharacterController>& t);

 private:
  CollisionFlags collisionFlags_ = CollisionFlags::None;
  Vector3 velocity_{};
  float fallSpeed_ = 0.0f;  // simpleMove's own gravity
};

}  // namespace engine
