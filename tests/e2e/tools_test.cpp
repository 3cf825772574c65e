// The designer and tester tools of the real executable: --dump-state on the first level, input
// scripts in headless runs (keyboard and the phone's on-screen joystick), a broken script
// refused before the run, and --check-level's report and exit code.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using nlohmann::json;

// The exit code stays at -1 when the process could not be started or was ended by a signal.
struct RunResult {
  int exitCode = -1;
  std::string out;  // stdout and stderr
};

// Each test gets its own data folder, which also holds the scripts, levels and dumps it writes,
// and which is removed afterwards. dump() builds on run(), and the static helpers search the
// document it returns.
class ToolsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hollowrun-tools-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // stderr is merged into the output because the tests look for error messages as well as reports.
  RunResult run(const std::string& args) const {
    RunResult r;
    std::string cmd = std::string(HOLLOWRUN_BIN) + " --data-dir " + dir_.string() + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  // Runs the game and parses the state file it leaves. A failed run or unreadable file is recorded
  // as a failure, but the function still returns, so callers check what they look up.
  json dump(const std::string& args) const {
    const auto file = dir_ / "state.json";
    // Removes the dump of an earlier run in the same test, so that a run which writes nothing
    // cannot be mistaken for a good one.
    std::filesystem::remove(file);
    RunResult r = run(args + " --dump-state " + file.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::ifstream in(file);
    // With exceptions turned off, bad or missing input gives a discarded value instead of a throw.
    json d = json::parse(in, nullptr, false);
    EXPECT_FALSE(d.is_discarded()) << r.out;
    return d;
  }

  // Returns a pointer into d, or null when no object has this path. The document must outlive the
  // pointer, so keep it in a variable. The first match wins.
  static const json* object(const json& d, const std::string& path) {
    for (const json& o : d["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  static const json* component(const json& o, const std::string& type) {
    for (const json& c : o["components"])
      if (c["type"] == type) return &c;
    return nullptr;
  }
  // A dump without the player gives -1000 instead of dereferencing null.
  static float playerZ(const json& d) {
    const json* p = object(d, "PlayerRig/Player");
    return p ? (*p)["position"][2].get<float>() : -1000.0f;
  }

  std::filesystem::path dir_;
};

TEST_F(ToolsRun, TheDumpOfTheFirstLevelShowsThePlayersHealthAndTheGunInHandsAmmunition) {
  json d = dump("--headless --scene 2 --frames 120");
  EXPECT_EQ(d["frame"], 120);
  EXPECT_EQ(d["scene"]["name"], "Level1");
  EXPECT_EQ(d["scene"]["buildIndex"], 2);
  const json* player = object(d, "PlayerRig/Player");
  ASSERT_NE(player, nullptr);
  const json* manager = component(*player, "PlayerManager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->at("fields").at("currentPlayerHealth"), 100.0);
  // The gun in hand is the active one of the three.
  int inHand = 0;
  // Guns are recognised by having both ammunition fields and not by type name, so the type found
  // is itself checked. Objects under an inactive parent are skipped too, which leaves the
  // holstered guns out of the count.
  for (const json& o : d["objects"]) {
    if (!o["activeInHierarchy"].get<bool>()) continue;
    for (const json& c : o["components"]) {
      if (c["fields"].contains("currentAmmo") && c["fields"].contains("magazine_Size")) {
        ++inHand;
        EXPECT_EQ(c["type"], "PistolGun_Script");
        EXPECT_EQ(c["fields"]["currentAmmo"], 12);
      }
    }
  }
  EXPECT_EQ(inHand, 1);
  EXPECT_EQ(d["classWide"]["PlayersLives.lifeValue"], 4);
  EXPECT_EQ(d["classWide"]["WeaponController.currentWeaponIndex"], 0);
  EXPECT_EQ(d["log"]["errors"], 0);
}

// Both runs last the same 150 frames and differ only in the script, so the difference in Z is the
// distance that the input caused.
TEST_F(ToolsRun, AScriptedWalkForTwoSecondsCoversTheWalkSpeedTimesTwoSeconds) {
  // The script holds W from 0.5 s to 2.5 s (frames 31 to 150 at 60 frames a second).
  const json still = dump("--headless --scene 2 --frames 150");
  const json walked = dump("--headless --scene 2 --frames 150 --replay assets/replays/walk_forward_2s.input");
  const json* movement = component(*object(walked, "PlayerRig/Player"), "CharacterMovement");
  ASSERT_NE(movement, nullptr);
  // As an example, a walk speed of 5 would require a distance between 9.9 and 10.1. The position
  // falls while walking towards -Z, so still minus walked is positive.
  const float speed = movement->at("fields").at("m_WalkSpeed").get<float>();
  // The player starts facing south (-Z); movement runs in 0.02 s physics steps.
  EXPECT_NEAR(playerZ(still) - playerZ(walked), speed * 2.0f, 0.1f);
}

// Only a lower bound is checked, at 90 % of two seconds' walk: a speed of 5 would need more than 9
// units.
TEST_F(ToolsRun, ReplayedTouchesDriveThePhonesOnScreenJoystick) {
  const json still = dump("--headless --mobile --scene 2 --frames 150");
  const json walked =
      dump("--headless --mobile --scene 2 --frames 150 --replay assets/replays/mobile_joystick_walk.input");
  const float speed = component(*object(walked, "PlayerRig/Player"), "CharacterMovement")
                          ->at("fields")
                          .at("m_WalkSpeed")
                          .get<float>();
  // About two seconds at the full push of the stick.
  EXPECT_GT(playerZ(still) - playerZ(walked), speed * 1.8f);
}

TEST_F(ToolsRun, AScriptWithAMistakeIsRefusedBeforeTheRun) {
  const auto script = dir_ / "bad.input";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the game reads it. The misspelt member is on the third line, counting the header as the
  // first.
  std::ofstream(script) << "{\"format\": \"hollowrun-input\", \"version\": 2}\n"
                        << "{\"t\": 0, \"press\": \"R\"}\n"
                        << "{\"t\": 1, \"hold\": \"W\", \"fro\": 2}\n";
  RunResult r = run("--headless --scene 2 --frames 10 --replay " + script.string());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find(script.string() + ":3: unknown member \"fro\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("frames=10"), std::string::npos) << "nothing ran";
}

TEST_F(ToolsRun, TheLevelCheckerReportsEachCheckAndExitsNonZeroOnAFault) {
  const auto level = dir_ / "walled.json";
  // Column 5 is wall in both inner rows, which cuts P on the left off from E on the right. Cells
  // are written as column and row from zero, so the E in the second row is cell (7, 1).
  std::ofstream(level) << R"({"name": "Walled", "maze": {"rows": [
    "##########", "#P.HH#.EH#", "#..HH#...#", "##########"]}})";
  RunResult walled = run("--headless --check-level " + level.string());
  EXPECT_EQ(walled.exitCode, 1) << walled.out;
  EXPECT_NE(walled.out.find("FAIL  reachable: exit 'Exit' at cell (7, 1) cannot be reached"),
            std::string::npos)
      << walled.out;
  EXPECT_NE(walled.out.find("verdict: FAIL"), std::string::npos);

  const auto open = dir_ / "open.json";
  // Column 5 is open in both inner rows here, so the exit can be reached and the checker returns
  // 0.
  std::ofstream(open) << R"({"name": "Open", "maze": {"rows": [
    "##########", "#P.HH..EH#", "#..H....A#", "##########"]}})";
  RunResult passed = run("--headless --check-level " + open.string());
  EXPECT_EQ(passed.exitCode, 0) << passed.out;
  EXPECT_NE(passed.out.find("verdict: PASS"), std::string::npos) << passed.out;
}

TEST_F(ToolsRun, AMissingSceneNamesEveryPlaceItWasLookedFor) {
  RunResult r = run("--headless --frames 1 --scene no_such_scene.json");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.out.find("tried:"), std::string::npos) << r.out;
  // The game inherits this process's working directory, so the path built here matches the one it
  // reports.
  EXPECT_NE(r.out.find((std::filesystem::current_path() / "no_such_scene.json").string()), std::string::npos)
      << r.out;
  // A path typed from the project root works.
  RunResult typed = run("--headless --frames 2 --scene assets/scenes/intro.json");
  EXPECT_EQ(typed.exitCode, 0) << typed.out;
}

}  // namespace
