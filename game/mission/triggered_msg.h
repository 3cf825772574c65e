// TriggeredMsg: a message zone. When an object tagged "METAL" enters its trigger volume (the
// player's detector capsule carries that tag), it shows its message panel; the panel's close
// button calls ExitMsgUI. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
}

class TriggeredMsg : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> MsgUI;

  void onTriggerEnter(engine::Collider& other) override;
  // Hides the message panel.
  void ExitMsgUI();

  static constexpr const char* kTypeName = "TriggeredMsg";
  static void reflect(engine::TypeBuilder<TriggeredMsg>& t);
};
