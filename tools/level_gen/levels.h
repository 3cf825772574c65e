// The recipes of levels 2 to 8: size, timer, rooms, look and the mix of enemies and devices of
// each (the levels table of the game design), and the one function that turns a recipe into
// its scene file. Level 1 is drawn by hand (assets/scenes/level1.json) and is not made here.
#pragma once

#include "tools/level_gen/maze.h"
#include "tools/level_gen/scene_parts.h"

#include <string>
#include <vector>

namespace level_gen {

// Build indices the levels lead to (assets/build.json).
inline constexpr int kMenuIndex = 1;
inline constexpr int kFirstLevelIndex = 2;  // level 1
inline constexpr int kGameOverIndex = 10;
inline constexpr int kVictoryIndex = 11;

enum class HostageWave { None, Two, Four };

struct Recipe {
  int level = 2;
  int width = 14, height = 12;  // cells inside the outer wall
  uint64_t seed = 1;
  int timerSeconds = 480;
  std::vector<Room> rooms;  // rooms[0] is the landmark room, hostage waves use rooms[1]
  int dropRoom = 1;         // where random drops fall: near the start, or the idle despawn takes them
  int loops = 4;
  int minDetour = 10;
  Look look{};
  int lampGap = 4;
  int ranged = 0, melee = 0, soldiers = 0;
  HostageWave wave = HostageWave::None;
  bool deathRing = false;  // a spawner ring around the player, switched on halfway
  bool powerUps = false;   // the ring's dead enemies may drop pickups
  int switches = 0;        // floor switches that lower a shortcut wall
  bool gate = false;       // a sensor gate on a shortcut towards the exit
  bool randomDrops = false;
  bool respawner = false;
  bool exitHall = false;  // the great exit door in a hall at the end
  int ammo = 2, healing = 2;
  std::vector<std::string> music;  // start zone, then halfway
  std::string title;               // one line for docs/levels.md
};

const std::vector<Recipe>& recipes();

struct BuiltLevel {
  std::string file;  // under assets/, "scenes/level2.json"
  Json scene;
};

BuiltLevel build(const Recipe& recipe);

}  // namespace level_gen
