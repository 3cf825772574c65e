// HostageAIDetection: makes a rescued hostage follow the player. Every frame it sends the
// hostage's navigation agent towards `target` and walks the hostage's character motor with the
// agent's desired velocity, standing once within the agent's stopping distance (that distance
// is the gap the hostage keeps behind the player). The agent's crowd keeps followers apart,
// and a hostage has no solid collider, so a file of hostages never blocks a corridor.
//
// Lifecycle: the level places it switched off; the rescue (HostageDetect) switches it on and it
// follows until the level ends. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class NavMeshAgent;
class ThirdPersonCharacter;
class Transform;
}  // namespace engine

class HostageAIDetection : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  // what the hostage follows, normally the player

  // The first navigation agent on the hostage or its children, and the hostage's own motor;
  // both found before the first frame.
  engine::NavMeshAgent* Navagent() const;
  engine::ThirdPersonCharacter* player() const;

  void start() override;
  void update() override;
  void SetTarget(engine::Transform* newTarget);

  static constexpr const char* kTypeName = "HostageAIDetection";
  static void reflect(engine::TypeBuilder<HostageAIDetection>& t);

 private:
  engine::Ref<engine::NavMeshAgent> navagent_;
  engine::Ref<engine::ThirdPersonCharacter> player_;
};
