// Rigidbody: puts its object (and the colliders on it and its children that have no nearer
// Rigidbody) under the physics simulation. A dynamic body falls, collides and writes its pose
// back to the transform after every physics step; a kinematic body (isKinematic) follows its
// transform every step, also when an animation moves it, and pushes dynamic bodies it meets.
// Forces added during a frame are applied in the next physics step.
//
// Settings are public fields (the scene sets them by name); changes take effect at the next
// physics step. Lifecycle as for Collider: it joins the world in onEnable, leaves in onDisable.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"
#include "engine/physics/fwd.h"

namespace engine {

enum class ForceMode {
  Force,           // newtons, over the step: velocity += force / mass * dt
  Impulse,         // newton-seconds, at once: velocity += impulse / mass
  VelocityChange,  // m/s, at once, whatever the mass
  Acceleration,    // m/s², over the step, whatever the mass
};

template <>
struct EnumNames<ForceMode> {
  static const std::vector<std::string>* names();
};

// Bits of Rigidbody::constraints (scenes write the integer, e.g. 112 to freeze rotation).
namespace RigidbodyConstraints {
inline constexpr int kNone = 0;
inline constexpr int kFreezePositionX = 2;
inline constexpr int kFreezePositionY = 4;
inline constexpr int kFreezePositionZ = 8;
inline constexpr int kFreezeRotationX = 16;
inline constexpr int kFreezeRotationY = 32;
inline constexpr int kFreezeRotationZ = 64;
inline constexpr int kFreezePosition = 14;
inline constexpr int kFreezeRotation = 112;
inline constexpr int kFreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1.0f;          // kilograms (> 0)
  float drag = 0.0f;          // linear drag per second (0 none)
  float angularDrag = 0.05f;  // angular drag per second
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::kNone;

  bool freezeRotation() const { return (constraints & RigidbodyConstraints::kFreezeRotation) != 0; }
  void setFreezeRotation(bool freeze);

  // Velocity in m/s (world space) and angular velocity in rad/s. Setting wakes the body; on a
  // body not yet in the world the value is used when it joins.
  Vector3 velocity() const;
  void setVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& w);
  // World position of the centre of mass.
  Vector3 worldCenterOfMass() const;
  // Whether it is being simulated right now (dynamic and awake).
  bool isSleeping() const;
  void wakeUp();

  // Queued for the next physics step; nothing happens on a kinematic body.
  void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: also turns the body about its centre of mass.
  void addForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `explosionPosition`: the strength falls off linearly from `force`
  // at the centre to nothing at `explosionRadius` (radius 0: full strength at any distance).
  // upwardsModifier > 0 moves the apparent centre that far below, which lifts the body.
  void addExplosionForce(float force, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Moves a kinematic body to a pose for the next step (the same as setting its transform).
  void movePosition(const Vector3& position);

  void onEnable() override;
  void onDisable() override;
  // Back in a pool: no forces waiting, at rest when it joins the world again.
  void resetForReuse() override;
  static constexpr const char* kTypeName = "Rigidbody";
  static void reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsWorld;
  friend PhysicsWorld& installPhysics(Engine& engine);
  friend struct physics_detail::BodyProxy;
  // Forces waiting for the next step (world space; torques about the centre of mass).
  struct Pending {
    Vector3 force{}, torque{}, impulse{}, angularImpulse{};
    Vector3 velocityChange{}, accelerations{};  // mass-independent parts
    bool any = false;
  };
  Pending pending_;
  Vector3 initialVelocity_{};
  Vector3 initialAngularVelocity_{};
  bool hasInitialVelocity_ = false;
  physics_detail::BodyProxy* proxy_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
