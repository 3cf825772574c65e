// The building blocks of a generated level scene: the objects every level carries (light and
// fog, audio, the player rig and its HUD, game over, loading, timer, pause, mission HUD, route
// guide) and the placed things (hostages, exit, pickups, checkpoints, music zones, enemies,
// devices, lamps), each as the scene-file JSON that assets/scenes/level1.json writes by hand.
// The level recipes (levels.cpp) call these with positions from the maze.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace level_gen {

using Json = nlohmann::ordered_json;

struct Look {
  double ambient[3];
  double ambientIntensity;
  double fog[3];
  double fogDensity;
  double fillIntensity;  // the cold directional fill
};

struct Spot {
  double x = 0, z = 0;  // metres
  double yaw = 0;       // degrees about the vertical; 0 faces north (+Z)
};

// Ids the parts refer to each other by (as in level1.json).
inline constexpr const char* kPlayer = "player/rig/Player";

Json renderSettings(const Look& look);
Json coldFill(const Look& look);
Json audioManager();
Json musicSource();
Json musicZone(const std::string& name, const Spot& at, double sizeX, double sizeZ, const std::string& clip);
Json playerRig(const Spot& at);
Json healthHud();
Json gameOverScreen(int respawnIndex, int gameOverIndex);
Json loadingScreen();
Json levelTimer(int seconds);
Json pauseMenu(int menuIndex);
Json missionHud(const std::vector<std::string>& hostageIds);
// A hostage (purple or red) wired to the HUD; `icon` 1..4 is its slot under the minimap.
// An inactive one is a spawner's template.
Json hostage(const std::string& id, bool purple, const Spot& at, int icon, bool active = true);
Json exitTrigger(const Spot& at, int nextIndex);
Json routeGuide(const Spot& exit);
Json ammoPickup(const std::string& id, const Spot& at);
Json healingPickup(const std::string& id, const Spot& at);
Json checkpoint(const std::string& name, const Spot& at);
Json pointLight(const std::string& name, double x, double y, double z, const double colour[3],
                double intensity, double range);

// Enemies placed in the level stay in it: their idle and distance despawn is pushed out of
// reach (the prefabs' own 60 s / 40 m would empty a labyrinth within seconds). Enemies the
// spawners create keep the prefabs' rules, so those left behind go.
enum class EnemyKind { Ranged, Melee, Soldier };
Json enemy(EnemyKind kind, const std::string& id, const Spot& at);
const char* enemyPrefab(EnemyKind kind);
// The patrol route of the melee enemies: an object tagged "WayPoints" with one child per point.
Json wayPoints(const std::vector<Spot>& points);

// Devices.
Json floorSwitch(const std::string& id, const Spot& at, int closeSeconds);
Json gate(const std::string& id, const Spot& at);
Json exitDoor(const Spot& at);

}  // namespace level_gen
