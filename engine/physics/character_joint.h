// CharacterJoint: ties this object's Rigidbody to `connectedBody` at `anchor` (a point in this
// object's local space) with a cone-and-twist limit, for ragdoll limbs. `axis` is the twist axis
// and `swingAxis` the first swing axis, both local; the limits are degrees. The joint is built
// when both bodies are in the world and rebuilt when either body changes; with no connected body
// it holds the body to its current place in the world. Lifecycle: active while enabled.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"
#include "engine/physics/fwd.h"

namespace engine {

class CharacterJoint : public Component {
 public:
  ~CharacterJoint() override;

  Ref<Rigidbody> connectedBody;
  Vector3 anchor{};
  Vector3 axis{1, 0, 0};
  Vector3 swingAxis{0, 1, 0};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
  bool enableCollision = false;  // whether the two joined bodies still collide with each other

  // Whether the joint is built in the world right now.
  bool isConnected() const;

  void onEnable() override;
  void onDisable() override;
  static constexpr const char* kTypeName = "CharacterJoint";
  static void reflect(TypeBuilder<CharacterJoint>& t);

 private:
  friend class PhysicsWorld;
  friend PhysicsWorld& installPhysics(Engine& engine);
  physics_detail::JointProxy* proxy_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
