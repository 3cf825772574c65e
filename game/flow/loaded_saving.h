// LoadedSaving: a checkpoint volume. When the player (a collider tagged "Player") walks into the
// trigger collider on its object, the active level's build index is stored as the level the
// main menu's Continue loads, and the store is saved at once, so a crash or a kill of the game
// right after the checkpoint keeps it. Entering again stores the same value again; anything
// else entering is ignored. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class LoadedSaving : public engine::Behaviour {
 public:
  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "LoadedSaving";
  static void reflect(engine::TypeBuilder<LoadedSaving>& t);
};
