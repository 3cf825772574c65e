/*
 * Turns the entry of a player-tagged collider into a stored build index, leaving both writing and
 * saving to storeSavedScene().
 */
#include "game/flow/loaded_saving.h"

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "game/flow/saved_keys.h"

void LoadedSaving::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  storeSavedScene(engine::SceneManager::instance().activeScene().buildIndex());
}

void LoadedSaving::reflect(engine::TypeBuilder<LoadedSaving>&) {}
