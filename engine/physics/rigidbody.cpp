/*
 * Holds the game-facing side of a rigid body: settings are plain fields, forces are queued, and
 * velocities go straight to Bullet when a body exists. Enabling registers the component with the
 * engine's PhysicsWorld, which creates the Bullet body during a sync. Until then velocities are
 * stored under hasInitialVelocity_ and handed over when the body is made. Changed settings and
 * queued forces take effect at the next sync.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace engine {

using physics_detail::fromBt;
using physics_detail::toBt;

const std::vector<std::string>* EnumNames<ForceMode>::names() {
  // The list is static, so the returned pointer stays valid for callers.
  static const std::vector<std::string> n{"Force", "Impulse", "VelocityChange", "Acceleration"};
  return &n;
}

namespace {
btRigidBody* bulletBody(physics_detail::BodyProxy* p) { return p && p->body ? p->body.get() : nullptr; }
}  // namespace

// The proxy points back at this component, so one still registered has to be removed before the
// memory goes.
Rigidbody::~Rigidbody() {
  if (proxy_ && world_) world_->impl().removeBody(*this);
}

void Rigidbody::onEnable() {
  PhysicsWorld* world = PhysicsWorld::of(Engine::current());
  // Without a world the component stays unregistered; installPhysics picks up enabled bodies that
  // have no proxy.
  if (!world) {
    Log::warning("'{}': a Rigidbody needs physics; call installPhysics() on the engine first",
                 gameObject().name());
    return;
  }
  world->impl().addBody(*this);
}

void Rigidbody::onDisable() {
  if (proxy_ && world_) world_->impl().removeBody(*this);
}

// Drops queued forces and stored velocities so that a reused object does not start with its
// previous motion. The public settings are left alone.
void Rigidbody::resetForReuse() {
  pending_ = {};
  initialVelocity_ = {};
  initialAngularVelocity_ = {};
  hasInitialVelocity_ = false;
}

// Changes only the rotation bits, so frozen positions stay frozen.
void Rigidbody::setFreezeRotation(bool freeze) {
  if (freeze)
    constraints |= RigidbodyConstraints::kFreezeRotation;
  else
    constraints &= ~RigidbodyConstraints::kFreezeRotation;
}

Vector3 Rigidbody::velocity() const {
  // While a stored velocity is waiting, it is the current value and Bullet's is out of date.
  if (btRigidBody* b = bulletBody(proxy_); b && !hasInitialVelocity_) return fromBt(b->getLinearVelocity());
  return initialVelocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
  if (btRigidBody* b = bulletBody(proxy_); b && !hasInitialVelocity_) {
    b->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so a new velocity must also wake it.
    b->activate(true);
    return;
  }
  initialVelocity_ = v;
  hasInitialVelocity_ = true;
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = bulletBody(proxy_); b && !hasInitialVelocity_) return fromBt(b->getAngularVelocity());
  return initialAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  if (btRigidBody* b = bulletBody(proxy_); b && !hasInitialVelocity_) {
    b->setAngularVelocity(toBt(w));
    b->activate(true);
    return;
  }
  if (!hasInitialVelocity_) initialVelocity_ = velocity();
  initialAngularVelocity_ = w;
  hasInitialVelocity_ = true;
}

// comLocal is trusted only when no rebuild is due; otherwise the object's position stands in. The
// transform is used instead of Bullet's pose, so a move made since the last step counts.
Vector3 Rigidbody::worldCenterOfMass() const {
  if (proxy_ && proxy_->body && !proxy_->rebuild) {
    btTransform origin = physics_detail::toBt(transform().position(), transform().rotation());
    return fromBt(origin * proxy_->comLocal);
  }
  return transform().position();
}

bool Rigidbody::isSleeping() const {
  btRigidBody* b = bulletBody(proxy_);
  return b && !isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (btRigidBody* b = bulletBody(proxy_)) b->activate(true);
}

// Adds to the queue for the given mode; applyPending brings in the mass and wakes the body.
// Repeated calls before a sync sum up.
void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.force += force;
      break;
    case ForceMode::Acceleration:
      pending_.accelerations += force;
      break;
    case ForceMode::Impulse:
      pending_.impulse += force;
      break;
    case ForceMode::VelocityChange:
      pending_.velocityChange += force;
      break;
  }
  pending_.any = true;
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
  // Torques are taken as given for every mode but the split between over-the-step and at-once.
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    pending_.torque += torque;
  else
    pending_.angularImpulse += torque;
  pending_.any = true;
}

void Rigidbody::addForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  addForce(force, mode);
  // The lever arm runs from the centre of mass: a force of (0, 10, 0) applied 1 unit along x gives
  // a torque of (0, 0, 10). addForce has already marked the queue as filled.
  Vector3 arm = position - worldCenterOfMass();
  Vector3 torque = Vector3::cross(arm, force);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    pending_.torque += torque;
  else
    pending_.angularImpulse += torque;
}

// Pushes the centre of mass away from the blast, fading linearly to nothing at the radius: force
// 100 at distance 2 of radius 5 gives 60. A radius of zero or less means no fading and no limit.
// Distance is measured from the real blast point; only the direction uses the lowered one.
void Rigidbody::addExplosionForce(float force, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  Vector3 com = worldCenterOfMass();
  float distance = Vector3::distance(com, explosionPosition);
  float falloff = 1.0f;
  if (explosionRadius > 0.0f) {
    if (distance >= explosionRadius) return;
    falloff = 1.0f - distance / explosionRadius;
  }
  // The lift comes from pretending the blast happened lower down.
  Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
  Vector3 dir = (com - from).normalized();
  // A body exactly at the lowered point has no direction away from it, so it goes straight up.
  if (dir == Vector3{}) dir = Vector3::up();
  addForce(dir * (force * falloff), mode);
}

// Only the transform changes here. At the next sync a dynamic body is teleported to it, while a
// kinematic one gets a velocity from the move.
void Rigidbody::movePosition(const Vector3& position) { transform().setPosition(position); }

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
