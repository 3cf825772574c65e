// The level checker on small fixture labyrinths: a level that can be finished passes, and each
// kind of fault fails with a line that names it (the walled-off exit by its cell).
#include "engine/tools/level_check.h"

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/testing/world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Stands in for a game's hostage spawner: what the checker reads is its type name and the int
// field that holds the fewest waves it draws.
class WaveSpawner : public engine::Behaviour {
 public:
  // The name is matched as a string in three places: the reflected field, the level JSON and the
  // rules' wavesField. Renaming it means changing them together.
  int Min_Number = 1;
  static constexpr const char* kTypeName = "WaveSpawner";
  static void reflect(engine::TypeBuilder<WaveSpawner>& t) {
    t.field("Min_Number", &WaveSpawner::Min_Number);
  }
};

// A fixture level file from maze rows; `extra` objects are appended to "objects".
std::string writeLevel(const std::filesystem::path& dir, const std::string& name,
                       const std::vector<std::string>& rows, const std::string& extra = "") {
  // Joins the rows into a JSON array body, with a comma before each row but the first. Rows are
  // not escaped, so they must hold plain maze characters.
  std::string list;
  for (const auto& r : rows) list += (list.empty() ? "\"" : ", \"") + r + "\"";
  auto file = dir / (name + ".json");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its path is handed to the checker. Doubled braces are fmt's escape for literal ones.
  std::ofstream(file) << fmt::format(R"({{"name": "{}", "maze": {{"rows": [{}], "cellSize": 4}},
    "objects": [{}]}})",
                                     name, list, extra);
  return file.string();
}

// Starts from the defaults so that names such as PlayerStart still apply, lowers the hostage
// minimum to what a tiny maze can hold, and clears the hostageSpawn lists.
engine::LevelCheckRules rules() {
  engine::LevelCheckRules r = engine::LevelCheckRules::defaults();
  r.minimumHostages = 2;
  r.hostageSpawn = {{}, {}, {}};
  return r;
}

// Returns the first failed line of the given check, or null when that check passed or is absent,
// so a non-null result proves a failure. The pointer points into `r.lines`; the result must
// outlive it.
const engine::LevelCheckLine* failedLine(const engine::LevelCheckResult& r, const std::string& check) {
  for (const auto& l : r.lines)
    if (!l.ok && l.check == check) return &l;
  return nullptr;
}

TEST(LevelCheck, ALevelThatCanBeFinishedPasses) {
  engine::testing::World w;
  // The two H cells just meet the minimum of 2, and the corridors form a ring, so everything can
  // be reached from P.
  std::string file =
      writeLevel(w.dataDir(), "Open", {"#########", "#P..H..E#", "#.#####.#", "#..H.A..#", "#########"});
  auto result = engine::LevelCheck::run(w.engine(), file, rules());
  EXPECT_TRUE(result.passed()) << result.report();
  EXPECT_NE(result.report().find("verdict: PASS"), std::string::npos);
}

TEST(LevelCheck, EachFaultFailsWithALineThatNamesIt) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    const char* check;
    const char* detail;  // a part of the failing line
  };
  // Cells are (column, row) counted from 0: in "#P.HH#.E#" the E is the eighth character of the
  // second row, hence (7, 1). Most mazes keep two hostages so that the hostage check is not the
  // one at fault; FewHostages drops to one, below the minimum of 2.
  const Case cases[] = {
      {"WalledExit",
       {"#########", "#P.HH#.E#", "#########"},
       "reachable",
       "exit 'Exit' at cell (7, 1) cannot be reached"},
      {"WalledPickup", {"#######", "#PHHE#A#", "#######"}, "reachable", "pickup 'AmmoPickup' at cell (6, 1)"},
      {"NoExit", {"#######", "#P.HH.#", "#######"}, "exit", "none found"},
      {"FewHostages", {"#######", "#P.H.E#", "#######"}, "hostages", "1 placed, 0 spawnable"},
      {"NoStart", {"#######", "#..HHE#", "#######"}, "player start", "none found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::World w;
    std::string file = writeLevel(w.dataDir(), c.name, c.rows);
    auto result = engine::LevelCheck::run(w.engine(), file, rules());
    EXPECT_FALSE(result.passed());
    // Looks up the expected check by name, so a case still holds if its maze makes other checks
    // fail as well.
    const engine::LevelCheckLine* line = failedLine(result, c.check);
    ASSERT_NE(line, nullptr) << result.report();
    EXPECT_NE(line->detail.find(c.detail), std::string::npos) << line->text();
    EXPECT_NE(result.report().find("verdict: FAIL"), std::string::npos);
  }
}

TEST(LevelCheck, EnemySpawnsOffTheMeshAndLoaderWarningsFail) {
  engine::testing::World w;
  // An enemy spawn floating far above the floor, and a component type that does not exist.
  std::string file = writeLevel(w.dataDir(), "Faults", {"#######", "#PHH.E#", "#######"},
                                R"({"name": "EnemySpawn", "transform": {"position": [10, 30, 6]}},
                                   {"name": "Odd", "components": [{"type": "NoSuchComponent"}]})");
  auto result = engine::LevelCheck::run(w.engine(), file, rules());
  // Both faults sit in one level and are read from one result, which shows that a failed check
  // does not keep the other from being reported.
  const engine::LevelCheckLine* spawn = failedLine(result, "enemy spawns");
  ASSERT_NE(spawn, nullptr) << result.report();
  EXPECT_NE(spawn->detail.find("'EnemySpawn'"), std::string::npos);
  const engine::LevelCheckLine* loader = failedLine(result, "loader");
  ASSERT_NE(loader, nullptr) << result.report();
  EXPECT_NE(loader->detail.find("NoSuchComponent"), std::string::npos);
}

// Placed hostages count only when active (an inactive one is a spawner's template); spawners
// count what their waves bring at the least; the trigger that switches one on counts nothing.
TEST(LevelCheck, HostagesCountPlacedOnesAndWhatSpawnersBringNotTemplatesOrTriggers) {
  // The type is registered before the world is made and before a level names it; a type the loader
  // does not know would add a failed loader line, as NoSuchComponent does above.
  engine::testing::World::registerTypes(
      [] { engine::TypeRegistry::instance().add<WaveSpawner, engine::Behaviour>(); });
  engine::testing::World w;
  engine::LevelCheckRules r = rules();
  // Four is exactly one wave, so a single wave passes and any hostage missed or counted twice
  // shows up in the result.
  r.minimumHostages = 4;
  r.hostageSpawn = {{"HostageSpawn", "WaveTrigger"}, {}, {}};
  // The entry holds the component type, the hostages per wave and the field with the fewest waves.
  // The spawnable count is their product: 4 * 1 = 4, or 4 * 0 = 0.
  r.hostageSpawners = {{"WaveSpawner", 4, "Min_Number"}};
  // There are as many inactive hostages as the minimum asks for, so counting templates by mistake
  // would turn the first case into a pass. WaveTrigger matches a hostageSpawn name but carries no
  // WaveSpawner, so it must add nothing.
  const std::string templates = R"({"name": "Hostage", "active": false, "transform": {"position": [6, 0, 6]}},
      {"name": "Hostage", "active": false, "transform": {"position": [6, 0, 6]}},
      {"name": "Hostage", "active": false, "transform": {"position": [6, 0, 6]}},
      {"name": "Hostage", "active": false, "transform": {"position": [6, 0, 6]}},
      {"name": "WaveTrigger", "transform": {"position": [10, 0, 6]}})";
  // The text opens with a comma because it is appended to `templates`; used alone it would not be
  // valid JSON.
  auto spawner = [](int waves) {
    return fmt::format(
        R"(, {{"name": "HostageSpawn", "transform": {{"position": [10, 0, 6]}},
              "components": [{{"type": "WaveSpawner", "Min_Number": {}}}]}})",
        waves);
  };
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string extra;
    bool ok;
    const char* detail;
  };
  const Case cases[] = {
      {"templates and a trigger only",
       {"#######", "#P...E#", "#######"},
       templates,
       false,
       "0 placed, 0 spawnable"},
      {"one wave of four",
       {"#######", "#P...E#", "#######"},
       templates + spawner(1),
       true,
       "0 placed, 4 spawnable"},
      {"a spawner that may draw no wave",
       {"#######", "#P...E#", "#######"},
       templates + spawner(0),
       false,
       "0 placed, 0 spawnable"},
      {"two placed and half a wave short", {"#######", "#PH.HE#", "#######"}, templates, false, "2 placed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same Waves.json, so the file has to be written again before every
    // run.
    std::string file = writeLevel(w.dataDir(), "Waves", c.rows, c.extra);
    auto result = engine::LevelCheck::run(w.engine(), file, r);
    // failedLine would not do here, since one case expects the hostages line to pass; this takes
    // the line whatever its outcome.
    const engine::LevelCheckLine* line = nullptr;
    for (const auto& l : result.lines)
      if (l.check == "hostages") line = &l;
    ASSERT_NE(line, nullptr) << result.report();
    EXPECT_EQ(line->ok, c.ok) << result.report();
    EXPECT_NE(line->detail.find(c.detail), std::string::npos) << line->detail;
  }

  std::ofstream(w.dataDir() / "spawners.json")
      << R"({"hostageSpawners": [{"type": "WaveSpawner", "perWave": 2, "wavesField": "Min_Number"},
                                 {"perWave": 3}]})";
  engine::LevelCheckRules loaded = engine::LevelCheckRules::load(w.dataDir() / "spawners.json");
  ASSERT_EQ(loaded.hostageSpawners.size(), 1u) << "the entry without a type is left out";
  EXPECT_EQ(loaded.hostageSpawners[0].perWave, 2);
  EXPECT_EQ(loaded.hostageSpawners[0].wavesField, "Min_Number");
}

TEST(LevelCheck, RolesComeFromTheRulesFileAndAMissingLevelFails) {
  engine::testing::World w;
  auto rulesFile = w.dataDir() / "rules.json";
  // A role given in the file replaces the default role as a whole: setting only tags for the exit
  // leaves its names empty. The minimum of 0 lets the maze below pass without hostages.
  std::ofstream(rulesFile) << R"({"exit": {"tags": ["Finish"]}, "minimumHostages": 0})";
  engine::LevelCheckRules loaded = engine::LevelCheckRules::load(rulesFile);
  EXPECT_EQ(loaded.minimumHostages, 0);
  EXPECT_EQ(loaded.exit.tags, std::vector<std::string>{"Finish"});
  EXPECT_TRUE(loaded.exit.names.empty());
  EXPECT_EQ(loaded.playerStart.names, std::vector<std::string>{"PlayerStart"})
      << "roles not in the file keep the defaults";

  // The E cell still places an object, but with the exit's names emptied it no longer fills the
  // role; the door tagged Finish does.
  std::string file =
      writeLevel(w.dataDir(), "Tagged", {"#####", "#P.E#", "#####"},
                 R"({"name": "Door", "tag": "Finish", "transform": {"position": [10, 0, 6]}})");
  auto result = engine::LevelCheck::run(w.engine(), file, loaded);
  EXPECT_TRUE(result.passed()) << result.report();

  auto missing = engine::LevelCheck::run(w.engine(), "no_such_level.json", loaded);
  EXPECT_FALSE(missing.passed());
  // A level that cannot be opened gives a single failed line and no results from the other checks.
  ASSERT_EQ(missing.lines.size(), 1u);
  EXPECT_NE(missing.lines[0].detail.find("tried"), std::string::npos);
}

}  // namespace
