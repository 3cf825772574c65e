// The capsule's move: collide-and-slide with Bullet convex sweeps.
//
// One move is: push out of anything the capsule was left inside, rise by the upward part,
// slide sideways along walls (clipping the motion against every plane met, so corners do not
// trap or shake it), then come down by the downward part plus, when it was on the ground, a
// snap of up to stepOffset that keeps it on the floor walking down slopes and small steps. When
// the sideways slide is blocked on the ground, the same slide is tried again lifted by
// stepOffset and kept if it lands on walkable ground further on: that is a step up a ledge.
// The capsule always keeps skinWidth of air to surfaces, measured along their normal, so that
// resting on a floor is an exact fixed point: a downward sweep from there moves it by zero.
#include "engine/physics/character_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

constexpr int kMaxSlideIterations = 4;
constexpr int kMaxHits = 16;
constexpr float kTiny = 1e-5f;

struct Hit {
  ColliderProxy* proxy = nullptr;
  Vector3 point{};
  Vector3 normal{};
  Vector3 direction{};
  float length = 0;
};

// The hits of one attempt at a move; an attempt that is thrown away (a failed step) keeps none.
struct HitList {
  std::array<Hit, kMaxHits> items;
  int count = 0;
  void add(const Hit& h) {
    for (int i = 0; i < count; ++i)
      if (items[static_cast<size_t>(i)].proxy == h.proxy) return;
    if (count < kMaxHits) items[static_cast<size_t>(count++)] = h;
  }
  void append(const HitList& o) {
    for (int i = 0; i < o.count; ++i) add(o.items[static_cast<size_t>(i)]);
  }
};

struct CapsuleSweep final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  btVector3 direction{0, 0, 0};
  const btCollisionObject* hitObject = nullptr;
  int child = -1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int index = r.m_hitCollisionObject->getUserIndex() == kBodyObject && r.m_localShapeInfo
                    ? r.m_localShapeInfo->m_triangleIndex
                    : -1;
    Collider* c = resolveCollider(r.m_hitCollisionObject, index);
    if (!filter.acceptCollider(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces the capsule is moving away from (or along) never stop it.
    if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hitObject = r.m_hitCollisionObject;
    child = index;
    normal = n;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

struct Penetration final : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* self = nullptr;
  btVector3 push{0, 0, 0};
  int count = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    bool selfIs0 = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    int child = other->getUserIndex() == kBodyObject ? (selfIs0 ? index1 : index0) : -1;
    if (!filter.acceptCollider(resolveCollider(other, child))) return 0;
    btScalar depth = cp.getDistance();
    if (depth >= -1e-4f) return 0;
    // The normal points from body 1 towards body 0.
    btVector3 n = selfIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btVector3 p = n * -depth;
    // Keep the deepest push along each axis, so two contacts with one wall do not double it.
    for (int i = 0; i < 3; ++i)
      if (std::fabs(p[i]) > std::fabs(push[i])) push[i] = p[i];
    ++count;
    return 0;
  }
};

struct GroundRay final : btCollisionWorld::RayResultCallback {
  GroundRay() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
  QueryFilter filter;
  btVector3 normal{0, 0, 0};
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int index = r.m_collisionObject->getUserIndex() == kBodyObject && r.m_localShapeInfo
                    ? r.m_localShapeInfo->m_triangleIndex
                    : -1;
    if (r.m_hitFraction <= 0 || !filter.acceptCollider(resolveCollider(r.m_collisionObject, index)))
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

class Mover {
 public:
  Mover(PhysicsWorld::Impl& world, ColliderProxy& self, const CharacterController& cc)
      : world_(world), self_(self) {
    shape_ = static_cast<btConvexShape*>(self.shape.get());
    radius_ = cc.scaledRadius();
    halfHeight_ = std::max(cc.scaledHeight() * 0.5f, radius_);
    skin_ = std::max(cc.skinWidth, 0.001f);
    minWalkNormalY_ = std::cos(Mathf::clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::kDeg2Rad) - 1e-4f;
    filter_.solidOnly = true;
    filter_.hitTriggers = false;
    filter_.ignore = self.object.get();
    filter_.ignoreHierarchy = &cc.transform();
  }

  bool walkable(const Vector3& n) const { return n.y >= minWalkNormalY_; }

  struct SweepResult {
    bool hit = false;
    float travel = 0;    // how far the capsule may go, keeping its skin
    float gapError = 0;  // travel before clamping: negative when already closer than the skin
    Vector3 normal{};
    Vector3 point{};
    ColliderProxy* proxy = nullptr;
  };

  // Sweeps the capsule from `from` along unit `dir` for `length`.
  SweepResult sweep(const Vector3& from, const Vector3& dir, float length) const {
    SweepResult r;
    float reach = length + skin_ * 2.0f;
    CapsuleSweep cb;
    cb.m_collisionFilterGroup = kQuery;
    cb.filter = filter_;
    cb.direction = toBt(dir);
    world_.sweep(shape_, toBt(from), toBt(from + dir * reach), cb);
    if (!cb.hitObject) {
      r.travel = length;
      return r;
    }
    r.hit = true;
    r.normal = fromBt(cb.normal.fuzzyZero() ? btVector3(0, 1, 0) : cb.normal.normalized());
    r.point = fromBt(cb.point);
    r.proxy = resolveProxy(cb.hitObject, cb.child);
    float contact = cb.m_closestHitFraction * reach;
    // Stop where the gap to the surface, along its normal, is the skin.
    float facing = std::max(-Vector3::dot(dir, r.normal), 0.05f);
    r.gapError = contact - skin_ / facing;
    r.travel = Mathf::clamp(r.gapError, 0.0f, length);
    if (r.travel < kTiny) r.travel = 0.0f;
    // A surface beyond the move's reach plus the skin is not touched by this move.
    if (contact - skin_ / facing > length + skin_ * 0.5f) r.hit = false;
    return r;
  }

  // Whether a downward hit is ground to stand on. The rounded bottom touching the edge of a
  // step reports a steep normal; the face on top of that edge is what the feet stand on.
  bool ground(const SweepResult& s) const {
    if (walkable(s.normal)) return true;
    Vector3 inward{-s.normal.x, 0.0f, -s.normal.z};
    inward = inward.normalized();
    if (inward == Vector3{}) return false;
    Vector3 from = s.point + inward * 0.02f + Vector3::up() * 0.05f;
    GroundRay cb;
    cb.m_collisionFilterGroup = kQuery;
    cb.filter = filter_;
    world_.world.rayTest(toBt(from), toBt(from + Vector3::down() * 0.1f), cb);
    if (!cb.hasHit()) return false;
    Vector3 n = fromBt(cb.normal.fuzzyZero() ? cb.normal : cb.normal.normalized());
    return walkable(n);
  }

  CollisionFlags classify(const Vector3& centre, const SweepResult& s) const {
    float lower = centre.y - (halfHeight_ - radius_);
    float upper = centre.y + (halfHeight_ - radius_);
    if (s.point.y <= lower + 1e-3f && s.normal.y > 0.05f) return CollisionFlags::Below;
    if (s.point.y >= upper - 1e-3f && s.normal.y < -0.05f) return CollisionFlags::Above;
    return CollisionFlags::Sides;
  }

  void record(HitList& hits, const SweepResult& s, const Vector3& dir, float length) const {
    if (!s.hit || !s.proxy) return;
    hits.add({s.proxy, s.point, s.normal, dir, length});
  }

  // Pushes the capsule out of whatever it was left inside (a door that closed on it, a body
  // that rolled into it, a spawn point inside a wall).
  Vector3 recover(const Vector3& pos) const {
    Vector3 p = pos;
    btCollisionObject& probe = *self_.object;
    btTransform saved = probe.getWorldTransform();
    for (int i = 0; i < 3; ++i) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(p)));
      Penetration cb;
      cb.m_collisionFilterGroup = kQuery;
      cb.filter = filter_;
      cb.self = &probe;
      world_.world.contactTest(&probe, cb);
      if (cb.count == 0) break;
      p += fromBt(cb.push) + fromBt(cb.push.fuzzyZero() ? cb.push : cb.push.normalized()) * (skin_ * 0.5f);
    }
    probe.setWorldTransform(saved);
    return p;
  }

  // Moves straight up or down; returns how far it went and whether something stopped it.
  float vertical(Vector3& pos, float amount, HitList& hits, CollisionFlags& flags,
                 SweepResult* out = nullptr) const {
    if (std::fabs(amount) < kTiny) return 0.0f;
    Vector3 dir = amount > 0 ? Vector3::up() : Vector3::down();
    float length = std::fabs(amount);
    SweepResult s = sweep(pos, dir, length);
    pos += dir * s.travel;
    if (s.hit) {
      flags |= classify(pos, s);
      record(hits, s, dir, s.travel);
    }
    if (out) *out = s;
    return s.travel;
  }

  // Slides along surfaces; returns the end position.
  Vector3 slide(Vector3 pos, const Vector3& motion, bool horizontalOnly, HitList& hits, CollisionFlags& flags,
                bool* blocked) const {
    Vector3 remaining = motion;
    std::array<Vector3, kMaxSlideIterations> planes;
    int planeCount = 0;
    for (int i = 0; i < kMaxSlideIterations; ++i) {
      float length = remaining.magnitude();
      if (length < kTiny) break;
      Vector3 dir = remaining / length;
      SweepResult s = sweep(pos, dir, length);
      pos += dir * s.travel;
      if (!s.hit) break;
      flags |= classify(pos, s);
      record(hits, s, dir, s.travel);
      Vector3 n = s.normal;
      if (!walkable(n) || horizontalOnly) {
        // Walls (and slopes too steep to walk) are vertical planes for sideways motion, so they
        // neither lift the capsule nor push it into the floor.
        if (!walkable(n) && blocked) *blocked = true;
        n.y = 0.0f;
        n = n.normalized();
        if (n == Vector3{}) break;
      }
      if (s.travel >= length - kTiny) break;
      Vector3 left = dir * (length - s.travel);
      Vector3 next = left - n * Vector3::dot(left, n);
      for (int k = 0; k < planeCount; ++k) {
        if (Vector3::dot(next, planes[static_cast<size_t>(k)]) < -1e-5f) {
          // Into an earlier plane as well: follow the crease between the two.
          Vector3 crease = Vector3::cross(n, planes[static_cast<size_t>(k)]).normalized();
          next = crease * Vector3::dot(left, crease);
          break;
        }
      }
      if (planeCount < kMaxSlideIterations) planes[static_cast<size_t>(planeCount++)] = n;
      // Never turn back against the wanted motion: that is what makes corners shake.
      if (Vector3::dot(next, motion) <= 0.0f) break;
      if (horizontalOnly) next.y = 0.0f;
      remaining = next;
    }
    return pos;
  }

  // The downward part of a move: falls by `fall`, and on the ground snaps down at most `snap`
  // more onto walkable ground. Moving into a steep slope slides down along it.
  void down(Vector3& pos, float fall, float snap, HitList& hits, CollisionFlags& flags,
            bool* landedWalkable) const {
    float total = fall + snap;
    if (landedWalkable) *landedWalkable = false;
    if (total < kTiny) return;
    SweepResult s = sweep(pos, Vector3::down(), total);
    if (!s.hit) {
      pos.y -= fall;
      return;
    }
    if (ground(s)) {
      // Closer to the ground than the skin (after sliding up a ledge's edge): rise back to it,
      // so the capsule always rests at the same height above a floor.
      float settle = s.gapError < 0.0f ? std::max(s.gapError, -skin_) : s.travel;
      pos.y -= settle;
      flags |= classify(pos, s);
      record(hits, s, Vector3::down(), s.travel);
      if (landedWalkable) *landedWalkable = true;
      return;
    }
    // Steep: come down only by the real fall, then slide the rest along the slope.
    float go = std::min(s.travel, fall);
    pos.y -= go;
    if (s.travel <= fall + kTiny) {
      flags |= classify(pos, s);
      record(hits, s, Vector3::down(), go);
      Vector3 left = Vector3::down() * (fall - go);
      Vector3 along = left - s.normal * Vector3::dot(left, s.normal);
      if (along.sqrMagnitude() > kTiny * kTiny) pos = slide(pos, along, false, hits, flags, nullptr);
    }
  }

 private:
  PhysicsWorld::Impl& world_;
  ColliderProxy& self_;
  btConvexShape* shape_ = nullptr;
  QueryFilter filter_;
  float radius_ = 0.5f;
  float halfHeight_ = 1.0f;
  float skin_ = 0.08f;
  float minWalkNormalY_ = 0.7f;
};

float horizontalDistance(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

CharacterController::~CharacterController() = default;

float CharacterController::scaledRadius() const {
  Vector3 s = transform().lossyScale();
  return radius * std::max(std::fabs(s.x), std::fabs(s.z));
}

float CharacterController::scaledHeight() const { return height * std::fabs(transform().lossyScale().y); }

Vector3 CharacterController::worldCapsuleCenter() const {
  const Transform& t = transform();
  return t.position() + t.rotation() * Vector3::scale(center, t.lossyScale());
}

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Character;
  s.center = center;
  s.radius = radius;
  s.height = height;
  return s;
}

void CharacterController::onDisable() {
  Collider::onDisable();
  collisionFlags_ = CollisionFlags::None;
  velocity_ = Vector3{};
}

CollisionFlags CharacterController::move(const Vector3& delta) {
  if (!isRegistered() || !world_) {
    Log::warning("'{}': CharacterController.move called on an inactive or disabled controller",
                 gameObject().name());
    return CollisionFlags::None;
  }
  PhysicsWorld::Impl& world = world_->impl();
  world.syncIfDirty();
  ColliderProxy& self = *proxy_;
  // Radius or height changed since the last step: rebuild the capsule before sweeping with it.
  if (!(self.applied == shape()) || !(self.appliedScale == transform().lossyScale())) world.syncOwn(self);
  if (!self.object || !self.shape) return CollisionFlags::None;

  float dt = Time::deltaTime();
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
    Log::warning("'{}': CharacterController.move got a move that is not a number; ignored",
                 gameObject().name());
    return collisionFlags_;
  }
  if (delta.magnitude() < minMoveDistance) {
    velocity_ = Vector3{};
    return collisionFlags_;
  }

  Mover mover(world, self, *this);
  const Vector3 start = worldCapsuleCenter();
  const bool wasGrounded = isGrounded();
  CollisionFlags flags = CollisionFlags::None;
  HitList hits;

  Vector3 pos = mover.recover(start);
  const Vector3 horizontal{delta.x, 0.0f, delta.z};
  const float rise = std::max(delta.y, 0.0f);
  const float fall = std::max(-delta.y, 0.0f);
  // Snap only when walking on the ground, never while jumping or flying upwards.
  const float snap = wasGrounded && delta.y <= 0.0f ? std::max(stepOffset, 0.0f) : 0.0f;

  mover.vertical(pos, rise, hits, flags);

  if (horizontal.sqrMagnitude() > kTiny * kTiny) {
    bool blocked = false;
    HitList flatHits;
    CollisionFlags flatFlags = CollisionFlags::None;
    Vector3 flat = mover.slide(pos, horizontal, false, flatHits, flatFlags, &blocked);
    bool stepped = false;
    if (blocked && wasGrounded && stepOffset > 0.0f && delta.y <= 0.0f) {
      // Try the same slide lifted by stepOffset; keep it if it gets further and lands on
      // walkable ground.
      HitList stepHits;
      CollisionFlags stepFlags = CollisionFlags::None;
      Vector3 lifted = pos;
      CollisionFlags ignoredFlags = CollisionFlags::None;
      HitList ignoredHits;
      float lift = mover.vertical(lifted, stepOffset, ignoredHits, ignoredFlags);
      if (lift > kTiny) {
        Vector3 over = mover.slide(lifted, horizontal, true, stepHits, stepFlags, nullptr);
        if (horizontalDistance(over, pos) > horizontalDistance(flat, pos) + 1e-3f) {
          bool landed = false;
          Vector3 end = over;
          mover.down(end, fall + lift, snap, stepHits, stepFlags, &landed);
          if (landed && end.y <= pos.y + stepOffset + 1e-3f) {
            pos = end;
            hits.append(stepHits);
            flags |= stepFlags & (CollisionFlags::Below | CollisionFlags::Sides);
            stepped = true;
          }
        }
      }
    }
    if (!stepped) {
      pos = flat;
      hits.append(flatHits);
      flags |= flatFlags;
      mover.down(pos, fall, snap, hits, flags, nullptr);
    }
  } else {
    mover.down(pos, fall, snap, hits, flags, nullptr);
  }

  // Put the object where the capsule ended.
  Transform& t = transform();
  t.setPosition(t.position() + (pos - start));
  world.placeOwnObject(self, true);

  collisionFlags_ = flags;
  velocity_ = dt > 0.0f ? (pos - start) / dt : Vector3{};

  // Tell the object's behaviours what was touched, before returning (as game code expects).
  Engine& engine = world_->engine();
  GameObject& go = gameObject();
  ObjectHandle goHandle = go.handle();
  for (int i = 0; i < hits.count; ++i) {
    const Hit& h = hits.items[static_cast<size_t>(i)];
    auto* other = static_cast<Collider*>(Object::resolve(h.proxy->handle));
    if (!other) continue;
    ControllerColliderHit info;
    info.controller = this;
    info.collider = other;
    info.point = h.point;
    info.normal = h.normal;
    info.moveDirection = h.direction;
    info.moveLength = h.length;
    for (size_t c = 0; c < go.components().size(); ++c) {
      if (!Object::resolve(goHandle) || !go.activeInHierarchy()) return flags;
      auto* b = dynamic_cast<Behaviour*>(go.componentAt(c));
      if (!b || !Object::resolve(h.proxy->handle)) continue;
      engine.guarded(b, "onControllerColliderHit", [&] { b->onControllerColliderHit(info); });
    }
  }
  return flags;
}

bool CharacterController::simpleMove(const Vector3& speed) {
  float dt = Time::deltaTime();
  if (isGrounded()) fallSpeed_ = 0.0f;
  Vector3 g = world_ ? world_->gravity() : Vector3{0.0f, -9.81f, 0.0f};
  fallSpeed_ += g.y * dt;
  move(Vector3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
  return isGrounded();
}

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
  t.field("radius", &CharacterController::radius);
  t.field("height", &CharacterController::height);
  t.field("stepOffset", &CharacterController::stepOffset);
  t.field("slopeLimit", &CharacterController::slopeLimit);
  t.field("skinWidth", &CharacterController::skinWidth);
  t.field("minMoveDistance", &CharacterController::minMoveDistance);
}

}  // namespace engine
