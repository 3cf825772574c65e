// Bullet rigid bodies of Rigidbody components (compound, mass, damping, constraints, pending
// forces) and the joints between them.
#include "engine/physics/world_impl.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

// Bullet's damping is a fraction lost per second, applied as (1 - d)^dt; a drag of k per second
// loses a factor 1 / (1 + k dt) per step, which is what designers tune against.
float dampingFor(float drag, float dt) {
  // No drag means no damping, and a zero step would divide by zero below.
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  // With drag 1 and dt 0.02, keep is (1 / 1.02)^50, about 0.37, so damping is about 0.63. Bullet
  // then applies 0.37^0.02 = 1 / 1.02 per step, the factor wanted.
  float keep = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
  return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

}  // namespace

// Builds the compound from the current children and creates the Bullet body, or refits the
// existing one while keeping its velocity. The body is out of the world throughout, because the
// old compound it points to is freed on the way. Joints are only cleared here; buildJoint makes
// them again later in the same sync.
void PhysicsWorld::Impl::rebuildBody(BodyProxy& b) {
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (b.body) {
    linear = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
  }
  // Joints go first, since a constraint in the world must not refer to a body that has left it.
  detachJointsOf(b);
  removeBodyFromWorld(b);
  Rigidbody& rb = *b.rb;
  const Transform& bt = rb.transform();
  Vector3 bodyPos;
  Quaternion bodyRot;
  objectPose(bt, bodyPos, bodyRot);
  btTransform bodyPose = toBt(bodyPos, bodyRot);
  btTransform inverseBody = bodyPose.inverse();

  // Child poses relative to the body's object, and the centre of mass as the volume-weighted
  // centre of the children (a ragdoll limb turns about its middle, not about its joint).
  btVector3 com(0, 0, 0);
  btScalar totalWeight = 0;
  for (ColliderProxy* c : b.children) {
    ColliderShape s = c->collider->shape();
    Vector3 scale = c->collider->transform().lossyScale();
    // Only a child whose shape or scale differs from what was last applied, or that has no shape
    // yet, gets a new Bullet shape.
    if (!(s == c->applied) || !(scale == c->appliedScale) || !c->shape) buildShape(*c, s, scale);
    Vector3 cp;
    Quaternion cr;
    objectPose(c->collider->transform(), cp, cr);
    c->childPose = inverseBody * toBt(cp, cr) * c->localOffset;
    btVector3 mn, mx;
    c->shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = mx - mn;
    // The weight is the volume of the child's own bounding box, with a floor so that flat shapes
    // still count. Boxes of volume 1 at x = 0 and volume 3 at x = 4 put the centre at 12 / 4 = 3.
    btScalar w = std::max<btScalar>(ext.x() * ext.y() * ext.z(), 1e-6f);
    com += c->childPose.getOrigin() * w;
    totalWeight += w;
  }
  b.comLocal = totalWeight > 0 ? com / totalWeight : btVector3(0, 0, 0);

  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  btTransform toCom(btQuaternion::getIdentity(), -b.comLocal);
  // Children are added in the order of b.children, because resolveProxy and syncBody use the same
  // index for the proxy and its compound child.
  for (ColliderProxy* c : b.children) b.compound->addChildShape(toCom * c->childPose, c->shape.get());

  float mass = std::max(rb.mass, 1e-4f);
  // Without colliders there is no extent to derive inertia from, so each axis gets a tenth of the
  // mass.
  if (b.children.empty())
    b.inertia = btVector3(mass, mass, mass) * 0.1f;
  else
    b.compound->calculateLocalInertia(mass, b.inertia);

  btCollisionShape* shape =
      b.children.empty() ? static_cast<btCollisionShape*>(&placeholderShape) : b.compound.get();
  // Bullet places a body by its centre of mass, so the object's pose is shifted by comLocal here
  // and shifted back in writeBack.
  btTransform comPose = bodyPose * btTransform(btQuaternion::getIdentity(), b.comLocal);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, b.inertia);
    info.m_startWorldTransform = comPose;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    // A velocity set before the body existed is used once, at creation. Clearing the flag makes
    // the Rigidbody read and write Bullet's velocity from then on.
    if (rb.hasInitialVelocity_) {
      linear = toBt(rb.initialVelocity_);
      angular = toBt(rb.initialAngularVelocity_);
      rb.hasInitialVelocity_ = false;
    }
  } else {
    b.body->setCollisionShape(shape);
  }
  b.body->setWorldTransform(comPose);
  // Setting the interpolation pose too keeps Bullet from reading the jump to the new pose as
  // motion of a kinematic body.
  b.body->setInterpolationWorldTransform(comPose);
  b.body->setLinearVelocity(linear);
  b.body->setAngularVelocity(angular);
  // Recording the pose as written stops the next sync from taking it for a change made by hand.
  b.written = true;
  b.writtenPosition = bodyPos;
  b.writtenRotation = bodyRot;
  b.rebuild = false;
  ++b.generation;
  // Settings come before the world is entered, because addBodyToWorld picks the collision group
  // from appliedKinematic.
  applyBodySettings(b, true);
  addBodyToWorld(b);
}

// Copies the component's public fields into Bullet by comparing them with the applied values, so
// unchanged settings cost little on each sync. With force set, everything is written regardless,
// as a new or rebuilt body needs.
void PhysicsWorld::Impl::applyBodySettings(BodyProxy& b, bool force) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  bool kinematic = rb.isKinematic;
  float mass = rb.mass;
  if (mass <= 0.0f) {
    // appliedMass holds the raw value, not the clamped one, so a bad mass is reported when it
    // changes or the body is rebuilt, not on every step.
    if (force || b.appliedMass != mass)
      Log::warning("'{}': Rigidbody mass {} is not positive; using 0.0001", rb.gameObject().name(), mass);
  }
  bool changedKind = force || kinematic != b.appliedKinematic;
  bool changedMass = force || mass != b.appliedMass;
  if (changedKind || changedMass) {
    bool inWorld = b.inWorld;
    // Bullet fixes the collision group and mask when a body is added, so switching between
    // kinematic and dynamic means leaving the world and entering it again.
    if (changedKind && inWorld) {
      detachJointsOf(b);
      removeBodyFromWorld(b);
    }
    float m = std::max(mass, 1e-4f);
    if (!b.children.empty()) b.compound->calculateLocalInertia(m, b.inertia);
    int flags = body.getCollisionFlags();
    if (kinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
      // A kinematic body must stay awake, or Bullet would stop following its transform once it
      // rested.
      body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(m, b.inertia);
      if (changedKind) {
        // The forced call is needed because setActivationState does not replace
        // DISABLE_DEACTIVATION, which a kinematic body carries.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        // A released ragdoll collapses where it stands: the speed Bullet derived from the
        // animation that drove it is not momentum the player expects it to carry.
        if (!force) {
          body.setLinearVelocity(btVector3(0, 0, 0));
          body.setAngularVelocity(btVector3(0, 0, 0));
        }
      }
    }
    body.updateInertiaTensor();
    b.appliedKinematic = kinematic;
    b.appliedMass = mass;
    if (changedKind) {
      b.appliedGravity = !rb.useGravity;  // force the gravity setting below
      b.appliedConstraints = -1;
      writeBackOrderDirty = true;
      if (inWorld) addBodyToWorld(b);
    }
  }
  if (force || rb.useGravity != b.appliedGravity) {
    // The flag keeps Bullet from overwriting this body's gravity with the world's when it is
    // added, which would undo useGravity = false. PhysicsWorld::setGravity therefore updates the
    // bodies itself.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity && !kinematic ? toBt(owner.gravity()) : btVector3(0, 0, 0));
    b.appliedGravity = rb.useGravity;
    body.activate(true);
  }
  // Damping depends on the step length as well as on drag, so physicsStep sets the applied values
  // to -1 when dt changes, which brings control here again.
  if (force || rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag) {
    body.setDamping(dampingFor(rb.drag, lastStepDt), dampingFor(rb.angularDrag, lastStepDt));
    b.appliedDrag = rb.drag;
    b.appliedAngularDrag = rb.angularDrag;
  }
  if (force || rb.constraints != b.appliedConstraints) {
    int c = rb.constraints;
    using namespace RigidbodyConstraints;
    // A factor of 0 cancels the effect of forces and impulses along that axis, and 1 leaves it
    // unchanged.
    body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                   (c & kFreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                    (c & kFreezeRotationZ) ? 0 : 1));
    b.appliedConstraints = c;
  }
  // Fast small bodies (grenades, casings) sweep their motion so they do not pass through walls.
  if (!b.children.empty()) {
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    // The thinnest side of the bounds sets the scale. Bounds of 0.2 x 0.1 x 0.3 sweep once a step
    // moves the body more than 0.05, using a sphere of radius 0.04 that fits inside.
    btScalar smallest =
        (mx - mn).minAxis() == 0 ? (mx - mn).x() : ((mx - mn).minAxis() == 1 ? (mx - mn).y() : (mx - mn).z());
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.4f);
  }
}

// Does nothing for a body already in the world. One without colliders gets only the kQuery mask.
// Raising the generation tells buildJoint that its constraints are out of date.
void PhysicsWorld::Impl::addBodyToWorld(BodyProxy& b) {
  if (!b.body || b.inWorld) return;
  bool empty = b.children.empty();
  int group = b.appliedKinematic ? kKinematic : kDynamic;
  int mask = empty ? kQuery : (b.appliedKinematic ? kMaskKinematic : kMaskDynamic);
  world.addRigidBody(b.body.get(), group, mask);
  b.inWorld = true;
  ++b.generation;
}

void PhysicsWorld::Impl::removeBodyFromWorld(BodyProxy& b) {
  if (!b.body || !b.inWorld) return;
  // Neighbours are woken before the removal, because Bullet drops the body's contacts when it
  // leaves the world.
  wakeTouching(b.body.get());
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

// Brings one body up to date before a step or query: a full rebuild if a child's shape or scale
// changed, otherwise settings, child poses and the body's pose in place. sync runs it for all
// bodies before it builds joints, which rely on the resulting generations and centres of mass.
void PhysicsWorld::Impl::syncBody(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  if (!b.rebuild) {
    // A child that changed shape, or moved relative to the body (an animated bone under one
    // body), needs a new compound; poses alone are updated in place.
    for (ColliderProxy* c : b.children) {
      if (!(c->collider->shape() == c->applied) ||
          !(c->collider->transform().lossyScale() == c->appliedScale)) {
        b.rebuild = true;
        break;
      }
    }
  }
  if (b.rebuild || !b.body) {
    rebuildBody(b);
  } else {
    applyBodySettings(b, false);
    const Transform& t = rb.transform();
    Vector3 pos;
    Quaternion rot;
    objectPose(t, pos, rot);
    btTransform bodyPose = toBt(pos, rot);
    // A single collider on the body's own object cannot move relative to it, so the pose
    // comparison is skipped.
    if (b.children.size() > 1 ||
        (b.children.size() == 1 && &b.children[0]->collider->gameObject() != &rb.gameObject())) {
      btTransform inverseBody = bodyPose.inverse();
      btTransform toCom(btQuaternion::getIdentity(), -b.comLocal);
      bool moved = false;
      for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy* c = b.children[i];
        Vector3 cp;
        Quaternion cr;
        objectPose(c->collider->transform(), cp, cr);
        btTransform local = inverseBody * toBt(cp, cr) * c->localOffset;
        // Two rows are enough to detect a rotation, since the third row of a rotation matrix
        // follows from the other two. The tolerance ignores rounding noise.
        if (!(local.getOrigin() - c->childPose.getOrigin()).fuzzyZero() ||
            !(local.getBasis().getRow(0) - c->childPose.getBasis().getRow(0)).fuzzyZero() ||
            !(local.getBasis().getRow(1) - c->childPose.getBasis().getRow(1)).fuzzyZero()) {
          c->childPose = local;
          // Passing false puts off the bounds update, which is then done once after the loop
          // instead of once per child. comLocal stays as it was until the next rebuild.
          b.compound->updateChildTransform(static_cast<int>(i), toCom * local, false);
          moved = true;
        }
      }
      if (moved) b.compound->recalculateLocalAabb();
    }
    btTransform comPose = bodyPose * btTransform(btQuaternion::getIdentity(), b.comLocal);
    // Exact comparison works because writeBack stores the values the transform itself returned, so
    // any difference came from elsewhere.
    bool changed = !b.written || !(pos == b.writtenPosition) || !(rot == b.writtenRotation);
    if (b.appliedKinematic) {
      // Kinematic: follow the transform; Bullet derives the body's velocity from the motion.
      b.body->setWorldTransform(comPose);
      b.writtenPosition = pos;
      b.writtenRotation = rot;
      b.written = true;
    } else if (changed) {
      // Something moved a dynamic body's transform by hand: teleport it there.
      b.body->setWorldTransform(comPose);
      // Both poses are set so the teleport is not treated as motion; the body keeps its velocity.
      b.body->setInterpolationWorldTransform(comPose);
      b.body->activate(true);
      b.writtenPosition = pos;
      b.writtenRotation = rot;
      b.written = true;
    }
    // The broadphase box is refreshed now, because a query may follow this sync without a step in
    // between.
    if (b.inWorld) world.updateSingleAabb(b.body.get());
  }
  // Stored velocity goes in before the pending impulses, so that they add to it instead of being
  // overwritten.
  if (rb.hasInitialVelocity_) {
    b.body->setLinearVelocity(toBt(rb.initialVelocity_));
    b.body->setAngularVelocity(toBt(rb.initialAngularVelocity_));
    b.body->activate(true);
    rb.hasInitialVelocity_ = false;
  }
  applyPending(b);
}

// Hands the forces queued by the Rigidbody to Bullet. Mass-independent modes are multiplied by
// mass because Bullet divides by it: with mass 2, a velocity change of 3 becomes an impulse of 6
// and still adds 3. The mass floor matches the one in applyBodySettings.
void PhysicsWorld::Impl::applyPending(BodyProxy& b) {
  Rigidbody::Pending& p = b.rb->pending_;
  if (!p.any) return;
  if (!b.appliedKinematic) {
    btRigidBody& body = *b.body;
    float m = std::max(b.rb->mass, 1e-4f);
    // Forces act over this step; impulses change the velocity before it.
    body.applyCentralForce(toBt(p.force + p.accelerations * m));
    body.applyTorque(toBt(p.torque));
    body.applyCentralImpulse(toBt(p.impulse + p.velocityChange * m));
    body.applyTorqueImpulse(toBt(p.angularImpulse));
    body.activate(true);
  }
  // The queue is emptied even for a kinematic body, so its forces are dropped, not saved for its
  // release. It also keeps a second sync before the step from applying them twice.
  p = Rigidbody::Pending{};
}

// Clears the constraints but leaves the joint proxies in the list, so the next buildJoint can
// restore them. Call it while the body is still in the world.
void PhysicsWorld::Impl::detachJointsOf(BodyProxy& b) {
  for (auto& j : joints)
    if (j->bodyA == &b || j->bodyB == &b) clearJoint(*j);
}

void PhysicsWorld::Impl::clearJoint(JointProxy& j) {
  if (j.constraint && j.inWorld) {
    world.removeConstraint(j.constraint.get());
    // A body hanging still on the joint may be asleep: it must notice the joint is gone.
    j.constraint->getRigidBodyA().activate(true);
    j.constraint->getRigidBodyB().activate(true);
  }
  // frameA, frameB and framesKnown are kept, so a rebuilt joint returns to its first rest pose.
  j.inWorld = false;
  j.constraint.reset();
}

// Runs for each joint at every sync and returns early while both bodies and their generations
// match those it was built with. Otherwise it clears the old constraint and builds a new one once
// the bodies it needs are in the world.
void PhysicsWorld::Impl::buildJoint(JointProxy& j) {
  CharacterJoint& cj = *j.joint;
  Rigidbody* rbA = cj.getComponent<Rigidbody>();
  BodyProxy* a = rbA && rbA->world_ == &owner ? rbA->proxy_ : nullptr;
  Rigidbody* rbB = cj.connectedBody.get();
  BodyProxy* b = rbB && rbB->world_ == &owner ? rbB->proxy_ : nullptr;
  // Tells a joint pinned to the world, which has no connected body, from one whose connected body
  // has no proxy here yet and must wait.
  bool wantB = static_cast<bool>(cj.connectedBody);
  if (j.constraint && j.bodyA == a && j.bodyB == b && a && a->generation == j.generationA &&
      (!b || b->generation == j.generationB) && j.inWorld)
    return;
  clearJoint(j);
  j.bodyA = a;
  j.bodyB = b;
  if (!a || !a->body || !a->inWorld || (wantB && (!b || !b->body || !b->inWorld))) return;
  // Frames are measured once and reused, so rebuilding a joint while its limbs are bent does not
  // make the bent pose the new zero angle.
  if (!j.framesKnown || (wantB && !b)) {
    // Frame on A: at the anchor, x along the twist axis, y along the swing axis.
    Vector3 x = cj.axis.normalized();
    if (x == Vector3{}) x = Vector3::right();
    // The swing axis is made perpendicular to the twist axis. If the two are parallel nothing
    // remains, so up is used instead, or forward when the twist axis is itself nearly vertical.
    Vector3 y = Vector3::projectOnPlane(cj.swingAxis, x).normalized();
    if (y == Vector3{})
      y = std::fabs(x.y) < 0.9f ? Vector3::projectOnPlane(Vector3::up(), x).normalized()
                                : Vector3::projectOnPlane(Vector3::forward(), x).normalized();
    Vector3 z = Vector3::cross(x, y);
    // btMatrix3x3 takes its values row by row, so x, y and z end up as the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    Vector3 scaleA = rbA->transform().lossyScale();
    // The pose from objectPose carries no scale, so the anchor is scaled here: (0, 1, 0) on an
    // object scaled by 2 lies 2 units up.
    j.frameA = btTransform(basis, toBt(Vector3::scale(cj.anchor, scaleA)));
    Vector3 pa, pb;
    Quaternion qa, qb;
    objectPose(rbA->transform(), pa, qa);
    btTransform worldFrame = toBt(pa, qa) * j.frameA;
    if (b) {
      objectPose(rbB->transform(), pb, qb);
      // B gets the same world frame seen from its own pose, so the joint starts with no twist or
      // swing.
      j.frameB = toBt(pb, qb).inverse() * worldFrame;
    } else {
      j.frameB = worldFrame;
    }
    j.framesKnown = true;
  }
  // Frames are stored relative to the object's origin, but Bullet wants them relative to the
  // centre of mass. With comLocal (0, 0.5, 0), an anchor at the origin becomes (0, -0.5, 0).
  btTransform comA = btTransform(btQuaternion::getIdentity(), -a->comLocal) * j.frameA;
  std::unique_ptr<btConeTwistConstraint> c;
  if (b) {
    btTransform comB = btTransform(btQuaternion::getIdentity(), -b->comLocal) * j.frameB;
    c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, comA, comB);
  } else {
    c = std::make_unique<btConeTwistConstraint>(*a->body, btTypedConstraint::getFixedBody(), comA, j.frameB);
  }
  const float d2r = 3.14159265f / 180.0f;
  // The constraint has one twist span for both directions, so the wider limit wins: -20 and 70
  // degrees allow 70 either way, about 1.22 radians.
  float twist = std::max(std::fabs(cj.lowTwistLimit), std::fabs(cj.highTwistLimit)) * d2r;
  // Bullet's span 1 turns about the frame's z, span 2 about its y (the swing axis).
  c->setLimit(std::max(cj.swing2Limit, 0.0f) * d2r, std::max(cj.swing1Limit, 0.0f) * d2r, twist, 0.9f, 0.3f,
              1.0f);
  j.constraint = std::move(c);
  // Bullet's second argument disables collision between the linked bodies, hence the negation.
  world.addConstraint(j.constraint.get(), !cj.enableCollision);
  j.inWorld = true;
  // Recorded last, so that any later rebuild or re-entry of either body shows up as a mismatch.
  j.generationA = a->generation;
  j.generationB = b ? b->generation : 0;
}

}  // namespace engine
