// triggerGameObject: the great exit door. When a walking character enters its volume — an
// object that carries the state-machine walker, MovementScript — it logs "Triggered Winning
// HUGE DOOR", turns the key ("DoorKey" on DoorKey) and opens the door ("DoorOpen" on OpenDoor).
// Anything else entering is ignored. The walker is looked up by its registered type name, so
// the door needs nothing from the walker's code. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string_view>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class triggerGameObject : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> OpenDoor;
  engine::Ref<engine::Animator> DoorKey;

  static constexpr std::string_view kWalkerType = "MovementScript";

  void onTriggerEnter(engine::Collider& other) override;

  // Whether `object` carries a component of the walker's type (or a type derived from it).
  static bool carriesWalker(const engine::GameObject& object);

  static constexpr const char* kTypeName = "triggerGameObject";
  static void reflect(engine::TypeBuilder<triggerGameObject>& t);
};
