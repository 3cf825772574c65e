// LevelCheck: whether a level can be finished, decided before anyone plays it
// (`hollowrun --check-level NAME_OR_INDEX_OR_FILE`, and CI over every level of the build list).
// It loads the level headless (which bakes its navigation mesh), then reports one line per
// check and a verdict: a player start; an exit; enough hostages placed or spawnable; every
// hostage, hostage-spawn area, pickup, switch and the exit reachable from the start on the mesh
// (unreachable ones named with their labyrinth cell); every enemy spawn on the mesh; no loader
// warnings.
//
// What counts as an exit, a hostage or a pickup is data (assets/config/level_check.json): object
// names, tags and component type names per role, so the checker knows no game class and picks
// up new ones when their names are added there. Main thread; the engine must have scene
// loading, physics and navigation installed (the headless game and test worlds do).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Which objects play a role: any listed name, tag, or component type (or a base type of it).
struct LevelCheckRole {
  std::vector<std::string> names;
  std::vector<std::string> tags;
  std::vector<std::string> types;
  bool empty() const { return names.empty() && tags.empty() && types.empty(); }
};

// A component type that spawns hostages: `perWave` copies in each of its waves, the number of
// waves read from its int field `wavesField` (the fewest it may draw; empty: one wave).
struct LevelCheckSpawner {
  std::string type;
  int perWave = 1;
  std::string wavesField;
};

struct LevelCheckRules {
  LevelCheckRole playerStart, exit, hostage, hostageSpawn, pickup, switches, enemySpawn;
  // With spawners listed, a hostage-spawn area counts the hostages its spawner components bring
  // at the least, and an area without one (the trigger that switches a spawner on) counts none.
  std::vector<LevelCheckSpawner> hostageSpawners;
  // Without spawners listed: int fields of an area's components that say how many hostages it
  // spawns, the first found wins; an area without one counts as one.
  std::vector<std::string> hostageSpawnCountFields;
  int minimumHostages = 4;
  // How far (metres) a marker may be from the mesh and still stand on it.
  float onMeshDistance = 2.0f;

  // Reads the rules file; a missing or broken file logs what to fix and gives the defaults.
  static LevelCheckRules load(const std::filesystem::path& file);
  static LevelCheckRules defaults();
};

struct LevelCheckLine {
  bool ok = true;
  std::string check;  // "player start", "exit", "hostages", "reachable", "enemy spawns", "loader"
  std::string detail;
  std::string text() const;  // "OK    exit: Exit at cell (10, 1)" / "FAIL  exit: none found ..."
};

struct LevelCheckResult {
  std::string level;
  std::vector<LevelCheckLine> lines;
  bool passed() const;
  // Every line, then "verdict: PASS" or "verdict: FAIL (n of m checks failed)".
  std::string report() const;
};

class LevelCheck {
 public:
  // Loads `sceneArgument` (a build index, name or file, found like --scene) into `engine` and
  // checks it. A level that cannot be found or loaded fails with a line saying so.
  static LevelCheckResult run(Engine& engine, const std::string& sceneArgument, const LevelCheckRules& rules);
  // Checks the engine's active scene as loaded; `loaderProblems` are the warnings and errors
  // logged while loading it.
  static LevelCheckResult check(Engine& engine, const LevelCheckRules& rules,
                                const std::vector<std::string>& loaderProblems);
};

}  // namespace engine
