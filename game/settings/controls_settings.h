// ControlsSettings: puts the player's stored controls (key bindings, look sensitivity and
// inversion, hold or toggle for sprint and the scope) into effect when its scene starts. It
// sits on the settings object of the menu, which survives scene loads, and in any scene that
// can be started on its own. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class ControlsSettings : public engine::Behaviour {
 public:
  void awake() override;
  static constexpr const char* kTypeName = "ControlsSettings";
  static void reflect(engine::TypeBuilder<ControlsSettings>& t);
};
