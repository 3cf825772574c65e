// Trigger_PauseSong: a trigger volume that silences the background music when the player (a
// collider tagged "Player") walks into it; anything else entering is ignored. Needs a
// BG_MusicManager in the scene. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class Trigger_PauseSong : public engine::Behaviour {
 public:
  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "Trigger_PauseSong";
  static void reflect(engine::TypeBuilder<Trigger_PauseSong>& t);
};
