// The contact pass after each step: which collider pairs touch or overlap now, which began or
// ended since the last step, and the enter/exit calls to the behaviours of both objects.
#include "engine/physics/world_impl.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

namespace {

bool isDynamicSide(const ColliderProxy* p) { return p->body && !p->body->appliedKinematic; }

}  // namespace

void PhysicsWorld::Impl::collectEvents() {
  newPairs.clear();
  events.clear();
  // Contacts closer than this start a collision; pairs already touching stay so while Bullet
  // keeps their manifold points, so resting bodies do not flicker between enter and exit.
  constexpr btScalar kEnterDistance = 0.01f;
  ContactScratch& s = contactScratch;
  s.clear();

  // One walk over every manifold point: each pair is found once (hashed by its key), and the
  // points of a pair are chained in manifold order for its enter event.
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderProxy* a = resolveProxy(o0, pt.m_index0);
      ColliderProxy* b = resolveProxy(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      bool trigger = a->trigger || b->trigger;
      if (trigger) {
        if (pt.getDistance() > 0.0f) continue;  // a trigger needs a real overlap
      } else {
        // Collisions need a dynamic body on one side; the capsule counts as a solid like any
        // other (a thrown projectile hitting the player reports it).
        if (!isDynamicSide(a) && !isDynamicSide(b)) continue;
      }
      // A body's own trigger does not report the body's other colliders.
      Rigidbody* bodyA = a->body ? a->body->rb : a->follows;
      Rigidbody* bodyB = b->body ? b->body->rb : b->follows;
      if (bodyA && bodyA == bodyB) continue;
      bool swap = a->collider->instanceId() > b->collider->instanceId();
      if (swap) std::swap(a, b);
      PairKey key{a->handle, b->handle, trigger};
      bool close = pt.getDistance() <= kEnterDistance;
      ContactScratch::Found& f = s.found[s.findOrAdd(key, [&] {
        return ContactScratch::Found{key, a, b, close};
      })];
      f.enterClose = f.enterClose || close;
      // Bullet's point is between body 0 and body 1; `a` is body 0 unless the pair was swapped.
      int index = static_cast<int>(s.points.size());
      s.points.push_back({&pt, !swap, -1});
      if (f.lastPoint < 0)
        f.firstPoint = index;
      else
        s.points[static_cast<size_t>(f.lastPoint)].next = index;
      f.lastPoint = index;
    }
  }
  for (const ContactScratch::Found& f : s.found) {
    // `pairs` is still last step's touching list, sorted.
    bool wasTouching = std::binary_search(pairs.begin(), pairs.end(), f.key, pairKeyLess);
    if (!wasTouching && !f.key.trigger && !f.enterClose) continue;
    newPairs.push_back(f.key);
    if (wasTouching) continue;
    PendingEvent e;
    e.a = f.key.a;
    e.b = f.key.b;
    if (f.key.trigger) {
      e.type = PendingEvent::Type::TriggerEnter;
    } else {
      e.type = PendingEvent::Type::CollisionEnter;
      auto velocityOf = [](ColliderProxy* p) {
        return p->body && p->body->body ? fromBt(p->body->body->getLinearVelocity()) : Vector3{};
      };
      e.relativeVelocity = velocityOf(f.b) - velocityOf(f.a);
      // Every manifold point between these two colliders, seen from a.
      for (int k = f.firstPoint; k >= 0; k = s.points[static_cast<size_t>(k)].next) {
        const ContactScratch::Point& cp = s.points[static_cast<size_t>(k)];
        const btManifoldPoint& pt = *cp.point;
        // Bullet's normal points from body 1 towards body 0.
        Vector3 normal = fromBt(pt.m_normalWorldOnB) * (cp.aIs0 ? 1.0f : -1.0f);
        Vector3 point = fromBt(cp.aIs0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
        e.contacts.push_back({point, normal, pt.getDistance(), f.a->collider, f.b->collider});
        e.impulse += normal * pt.getAppliedImpulse();
      }
    }
    events.push_back(std::move(e));
  }
  // Exits: pairs of the last step not found touching now, in the order of the sorted list.
  for (const PairKey& old : pairs) {
    if (s.contains(old)) continue;
    PendingEvent e;
    e.type = old.trigger ? PendingEvent::Type::TriggerExit : PendingEvent::Type::CollisionExit;
    e.a = old.a;
    e.b = old.b;
    events.push_back(std::move(e));
  }
  // Kept sorted, so exit events come in the same order whatever order Bullet found pairs in.
  std::sort(newPairs.begin(), newPairs.end(), pairKeyLess);
  pairs.swap(newPairs);
}

namespace {

// The objects that hear about a collider's contacts: its own, and its body's when that differs.
int recipientsOf(Collider& c, GameObject* out[2]) {
  int n = 0;
  out[n++] = &c.gameObject();
  if (Rigidbody* rb = c.attachedRigidbody())
    if (&rb->gameObject() != &c.gameObject()) out[n++] = &rb->gameObject();
  return n;
}

template <class F>
void sendToBehaviours(Engine& engine, GameObject& go, const char* name, F&& call) {
  if (!go.activeInHierarchy()) return;
  ObjectHandle h = go.handle();
  for (size_t i = 0; i < go.components().size(); ++i) {
    if (!Object::resolve(h)) return;  // destroyed by an earlier callback
    auto* b = dynamic_cast<Behaviour*>(go.componentAt(i));
    if (!b) continue;
    engine.guarded(b, name, [&] { call(*b); });
  }
}

}  // namespace

void PhysicsWorld::Impl::dispatchEvents() {
  if (events.empty()) return;
  Engine& engine = owner.engine();
  // Callbacks may add or remove colliders (and so touch `events` through dropPairsOf only):
  // work on a private copy.
  std::vector<PendingEvent> pending;
  pending.swap(events);
  for (PendingEvent& e : pending) {
    for (int side = 0; side < 2; ++side) {
      auto* self = static_cast<Collider*>(Object::resolve(side == 0 ? e.a : e.b));
      auto* other = static_cast<Collider*>(Object::resolve(side == 0 ? e.b : e.a));
      if (!self || !other) break;
      GameObject* targets[2];
      int count = recipientsOf(*self, targets);
      ObjectHandle targetHandles[2] = {targets[0]->handle(),
                                       count > 1 ? targets[1]->handle() : ObjectHandle{}};
      for (int t = 0; t < count; ++t) {
        auto* go = static_cast<GameObject*>(Object::resolve(targetHandles[t]));
        other = static_cast<Collider*>(Object::resolve(side == 0 ? e.b : e.a));
        if (!go || !other) continue;
        switch (e.type) {
          case PendingEvent::Type::TriggerEnter:
            sendToBehaviours(engine, *go, "onTriggerEnter", [&](Behaviour& b) {
              if (auto* o = static_cast<Collider*>(Object::resolve(side == 0 ? e.b : e.a)))
                b.onTriggerEnter(*o);
            });
            break;
          case PendingEvent::Type::TriggerExit:
            sendToBehaviours(engine, *go, "onTriggerExit", [&](Behaviour& b) {
              if (auto* o = static_cast<Collider*>(Object::resolve(side == 0 ? e.b : e.a)))
                b.onTriggerExit(*o);
            });
            break;
          case PendingEvent::Type::CollisionEnter:
          case PendingEvent::Type::CollisionExit: {
            Collision c;
            c.collider = other;
            c.rigidbody = other->attachedRigidbody();
            c.relativeVelocity = side == 0 ? e.relativeVelocity : e.relativeVelocity * -1.0f;
            c.impulse = side == 0 ? e.impulse : e.impulse * -1.0f;
            c.contacts = e.contacts;
            for (ContactPoint& p : c.contacts) {
              if (side == 1) {
                p.normal = p.normal * -1.0f;
                std::swap(p.thisCollider, p.otherCollider);
              }
            }
            bool enter = e.type == PendingEvent::Type::CollisionEnter;
            sendToBehaviours(engine, *go, enter ? "onCollisionEnter" : "onCollisionExit", [&](Behaviour& b) {
              if (!Object::resolve(side == 0 ? e.b : e.a)) return;
              if (enter)
                b.onCollisionEnter(c);
              else
                b.onCollisionExit(c);
            });
            break;
          }
        }
      }
    }
  }
}

}  // namespace engine
