// The first level as the mission tests meet it: loaded from assets with its real navigation
// mesh, the player rig, the mission HUD, four placed hostages, the exit and the route guide.
// Helpers put the player somewhere (as a respawn would) and read the HUD message.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/testing/world.h"
#include "engine/ui/text.h"
#include "game/game_types.h"
#include "game/mission/hostage_detect.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace mission_test {

struct FirstLevel {
  engine::testing::World w;

  FirstLevel() {
    EXPECT_TRUE(w.loadScene(2));
    for (int i = 1; i <= 4; ++i) hostages_[i - 1] = &nearestHostage(i);
    w.step(2);
  }
  static bool registered() {
    engine::testing::World::registerTypes(&registerGameTypes);
    return true;
  }
  engine::GameObject& player() { return *w.find("Player"); }
  // Where the level places hostages 1..4 (x, z), in the order the level lists them.
  static engine::Vector3 hostageSpot(int i) {
    static const engine::Vector3 spots[] = {{38, 0, 42}, {6, 0, 6}, {30, 0, 18}, {14, 0, 26}};
    return spots[i - 1];
  }
  HostageDetect& hostage(int i) { return *hostages_[i - 1]; }
  HostageDetect& nearestHostage(int i) {
    HostageDetect* best = nullptr;
    float bestDistance = 1e9f;
    for (HostageDetect* h : w.engine().findObjectsOfType<HostageDetect>(true)) {
      engine::Vector3 d = h->transform().position() - hostageSpot(i);
      float flat = d.x * d.x + d.z * d.z;
      if (flat < bestDistance) bestDistance = flat, best = h;
    }
    EXPECT_NE(best, nullptr);
    return *best;
  }
  // Moves the player to `p` (feet on the floor) and lets the physics steps report what it
  // entered.
  void teleport(engine::Vector3 p, int frames = 4) {
    player().transform().setPosition(p);
    engine::Physics::syncTransforms();
    w.step(frames);
  }
  // Steps `seconds` while keeping the player alive: the level's enemies shoot a player who
  // stands about, and a death would slow time down.
  void survive(float seconds) {
    for (float left = seconds; left > 0.0f; left -= 0.5f) {
      PlayerManager::Instance->currentPlayerHealth = 100.0f;
      w.stepSeconds(std::min(0.5f, left));
    }
  }
  void rescue(int i) { teleport(hostage(i).transform().position()); }
  std::string message() {
    auto* panel = w.find("MessagePanel");
    if (!panel || !panel->activeInHierarchy()) return "";
    return panel->transform().find("Text")->gameObject().getComponent<engine::Text>()->text;
  }
  int rescued() { return PlayerManager::Instance->Hostages; }

 private:
  engine::Ref<HostageDetect> hostages_[4];
};

}  // namespace mission_test
