// Shared set-up of the enemy tests: a headless world with every game type registered (the
// enemies, the kill-points shop and the player's health included), fixture-scene loading and a
// few finds by component.
#pragma once

#include "engine/core/engine.h"
#include "engine/testing/world.h"

#include <string>
#include <string_view>
#include <vector>

namespace enemies_test {

class EnemiesWorld {
 public:
  EnemiesWorld();

  engine::testing::World& world() { return world_; }
  engine::Engine& engine() { return world_.engine(); }
  // Loads `objects` (JSON objects separated by commas) as the fixture scene.
  bool load(const std::string& objects);
  engine::GameObject* find(std::string_view name) const { return world_.find(name); }
  void step(int frames = 1) { world_.step(frames); }
  void stepSeconds(float s) { world_.stepSeconds(s); }

  // Whether an object with this name is still in the scene (found active or not).
  bool exists(std::string_view name) const;

  template <class T>
  std::vector<T*> all() const {
    return world_.engine().findObjectsOfType<T>(true);
  }
  // Only those in play: copies parked in an object pool are inactive and left out.
  template <class T>
  std::vector<T*> active() const {
    return world_.engine().findObjectsOfType<T>(false);
  }

 private:
  mutable engine::testing::World world_;
};

// The player, tagged "Player", a 1.8 m character capsule centred at `position` (so its feet are
// 0.9 m lower) with its health (no regeneration, so every loss is a hit) and a HUD for it: a
// health bar and a "Hurt" image (off) for the soldiers' overlay. Object ids: "player", "hud".
std::string playerJson(float x, float y, float z);

// playerJson with the player's hit body as the player rig carries it: a kinematic capsule
// "Enemy Detector" tagged "METAL" on the player layer, 0.1 m above the character's centre.
std::string playerWithHitBodyJson(float x, float y, float z);

// A 40 m square floor whose top is at y = `top`.
std::string floorJson(const std::string& name = "Floor", float top = 0.0f,
                      const std::string& layer = "Default");

}  // namespace enemies_test
