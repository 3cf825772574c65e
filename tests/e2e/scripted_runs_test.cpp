// Hand-written and recorded input scripts from assets/replays/ played on the real executable,
// each checked through the --dump-state document it leaves: a rewarded ad watched to its end
// refills an emptied rifle, the main menu's PRIVACY button opens the consent popup, and level 1
// is finished with four hostages rescued, a grenade kills a group, options survive a restart,
// and stored accessibility choices reach the HUD. Every run is headless on the fixed time step.
#include <nlohmann/json.hpp>

#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using nlohmann::json;

const std::string kSource = HOLLOWRUN_SOURCE_DIR;

class ScriptedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hollowrun-scripted-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the game headless with these arguments and returns its state dump (null when the run
  // failed or wrote none). The output is kept for failure messages.
  json dump(const std::string& args) {
    const auto file = dir_ / "state.json";
    std::filesystem::remove(file);
    std::string cmd = std::string(HOLLOWRUN_BIN) + " --headless --data-dir " + dir_.string() + " " + args +
                      " --dump-state " + file.string() + " 2>&1";
    out_.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return nullptr;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) out_ += buf.data();
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out_;
    std::ifstream in(file);
    json d = json::parse(in, nullptr, false);
    EXPECT_FALSE(d.is_discarded()) << out_;
    return d.is_discarded() ? json() : d;
  }

  static const json* object(const json& d, const std::string& path) {
    if (!d.contains("objects")) return nullptr;
    for (const json& o : d["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  static const json* fields(const json& d, const std::string& path, const std::string& type) {
    const json* o = object(d, path);
    if (!o) return nullptr;
    for (const json& c : (*o)["components"])
      if (c["type"] == type) return &c["fields"];
    return nullptr;
  }
  static bool logHas(const json& d, const std::string& text) {
    for (const json& l : d["log"]["last"])
      if (l["text"] == text) return true;
    return false;
  }

  std::filesystem::path dir_;
  std::string out_;
};

TEST_F(ScriptedRun, ARewardedAdWatchedToItsEndRefillsTheEmptiedRiflesReserveFrom60To180) {
  const json d = dump("--mobile --scene " + kSource + "/tests/fixtures/scenes/ads_reward.json --replay " +
                      kSource + "/assets/replays/ads_rewarded_refill.input --frames 620");
  ASSERT_TRUE(d.is_object()) << out_;
  EXPECT_EQ(d["classWide"]["WeaponController.currentWeaponIndex"], 1) << "the rifle is in hand";
  const json* rifle = fields(d, "PlayerRig/Player/CameraPivot/Recoil/Main Camera/Rifle", "Gun_Script");
  ASSERT_NE(rifle, nullptr) << out_;
  EXPECT_EQ((*rifle)["currentAmmo"], 0) << "the script fired the whole magazine";
  EXPECT_EQ((*rifle)["magazine_Size"], 180) << out_;
  EXPECT_TRUE(logHas(d, "Ad Started: BIDDING_Unit")) << out_;
  EXPECT_TRUE(logHas(d, "Ad Completed: BIDDING_Unit - COMPLETED"))
      << "the close button was pressed after the countdown";
  EXPECT_TRUE(logHas(d, "REWARD THE PLAYER!"));
  EXPECT_EQ(d["log"]["errors"], 0) << out_;
}

TEST_F(ScriptedRun, TheMainMenusPrivacyButtonOpensTheConsentPopup) {
  const json before = dump("--scene Start --frames 60");
  const json* closed = object(before, "Consent/Popup");
  ASSERT_NE(closed, nullptr) << out_;
  EXPECT_FALSE((*closed)["activeInHierarchy"].get<bool>());

  const json after =
      dump("--scene Start --replay " + kSource + "/assets/replays/privacy_popup.input --frames 60");
  const json* open = object(after, "Consent/Popup");
  ASSERT_NE(open, nullptr) << out_;
  EXPECT_TRUE((*open)["activeInHierarchy"].get<bool>());
}

// The recording reaches level 1's exit at about frame 1050 and is in level 2 by frame 1400; in
// between the loading screen is up, with the level's player still there to read.
TEST_F(ScriptedRun, TheRecordedRunRescuesFourHostagesOfLevel1AndLeavesByTheExit) {
  const std::string run =
      "--scene Level1 --seed 1 --replay " + kSource + "/assets/replays/level1_rescue_four.input";
  const json atExit = dump(run + " --frames 1200");
  ASSERT_TRUE(atExit.is_object()) << out_;
  EXPECT_EQ(atExit["scene"]["name"], "Level1");
  const json* manager = fields(atExit, "PlayerRig/Player", "PlayerManager");
  ASSERT_NE(manager, nullptr) << out_;
  EXPECT_EQ((*manager)["Hostages"], 4);
  const json* loading = object(atExit, "LoadingScreen");
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE((*loading)["activeInHierarchy"].get<bool>()) << "the exit has started loading the next scene";

  const json after = dump(run + " --frames 1500");
  ASSERT_TRUE(after.is_object()) << out_;
  EXPECT_NE(after["scene"]["name"], "Level1") << "the run reached the next scene";
  EXPECT_NE(after["scene"]["name"], "GameOver");
}

// The first run sets the options by mouse and quits from the main menu; the second starts in the
// same data folder and opens the options window again.
TEST_F(ScriptedRun, JapaneseAndThirtyFramesASecondChosenInTheOptionsAreKeptAfterQuitting) {
  const json first =
      dump("--scene Start --replay " + kSource + "/assets/replays/options_japanese_30fps.input --frames 900");
  ASSERT_TRUE(first.is_object()) << out_;
  EXPECT_LT(first["frame"].get<int>(), 900) << "QUIT ended the run";
  EXPECT_EQ(first["prefs"]["Lan Value"], 7) << "Japanese is the eighth language";
  EXPECT_EQ(first["prefs"]["TargetFPS"], 30);

  const json second =
      dump("--scene Start --replay " + kSource + "/assets/replays/options_open_settings.input --frames 90");
  ASSERT_TRUE(second.is_object()) << out_;
  EXPECT_EQ(second["prefs"]["Lan Value"], 7);
  EXPECT_EQ(second["prefs"]["TargetFPS"], 30);
  const json* fps =
      fields(second, "Options/Window/Frame/Content/GraphicsPanel/FrameRate/Dropdown", "Dropdown");
  ASSERT_NE(fps, nullptr) << out_;
  EXPECT_EQ((*fps)["options"][(*fps)["value"].get<int>()]["text"], "30 FPS");
  const json* title = fields(second, "Options/Window/Frame/Title", "Text");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((*title)["text"], "オプション");
}

// The grenade pad is a box floor under the group; see docs/tools.md for why it is there.
TEST_F(ScriptedRun, AGrenadeThrownIntoTheSandboxsGroupOfEnemiesKillsThemAll) {
  const json d = dump("--scene sandbox --replay " + kSource +
                      "/assets/replays/sandbox_grenade_group.input --frames 420");
  ASSERT_TRUE(d.is_object()) << out_;
  int kills = -1;
  const json* thrower = nullptr;
  for (const json& o : d["objects"])
    for (const json& c : o["components"]) {
      if (c["type"] == "InGameBUY") kills = c["fields"]["killed_Count"].get<int>();
      if (c["type"] == "Grenade_Throw") thrower = &c["fields"];
    }
  EXPECT_EQ(kills, 3) << out_;
  ASSERT_NE(thrower, nullptr);
  EXPECT_EQ((*thrower)["totalThrows"], 4) << "one grenade thrown";
  EXPECT_EQ(d["log"]["errors"], 0) << out_;
}

// A grenade thrown along level 1's first corridor lands on the labyrinth's mesh floor and lies
// there until it goes off (it used to fall through and explode far below).
TEST_F(ScriptedRun, AGrenadeThrownInLevel1LiesOnTheLabyrinthFloorUntilItGoesOff) {
  const json d = dump("--scene Level1 --replay " + kSource +
                      "/assets/replays/level1_grenade_on_mesh_floor.input --frames 250");
  ASSERT_TRUE(d.is_object()) << out_;
  const json* grenade = object(d, "Grenade(Clone)");
  ASSERT_NE(grenade, nullptr) << "the grenade is not in the level (or went off early)";
  const float y = (*grenade)["position"][1].get<float>();
  EXPECT_GT(y, 0.0f) << "it went through the floor";
  EXPECT_LT(y, 0.15f) << "it is not lying on the floor";
}

// Captions on and text at 150 %, stored before the run as the options panel stores them.
TEST_F(ScriptedRun, StoredCaptionsAndTextSizeReachTheHudAndAGamepadPressSwitchesTheHintsToPadButtons) {
  {
    engine::PreferenceStore store(dir_);
    store.setInt("Captions", 1);
    store.setInt("TextSize", 150);
    ASSERT_TRUE(store.save());
  }
  const json d =
      dump("--scene Level1 --replay " + kSource + "/assets/replays/gamepad_glyphs.input --frames 6");
  ASSERT_TRUE(d.is_object()) << out_;
  EXPECT_EQ(d["prefs"]["Captions"], 1);
  const json* caption = fields(d, "PlayerRig/HUD/AccessibilityHUD/Captions", "Text");
  ASSERT_NE(caption, nullptr) << out_;
  EXPECT_EQ((*caption)["fontSize"], 51) << "34 at 150 %";
  const json* fire = fields(d, "PlayerRig/HUD/AccessibilityHUD/ButtonHints/HintFire/Badge/Glyph", "Text");
  ASSERT_NE(fire, nullptr) << out_;
  EXPECT_EQ((*fire)["text"], "RT");

  // The bot steps on the trial level's floor switch; the lowered wall is captioned.
  const json trial =
      dump("--bot --seed 1 --scene " + kSource + "/tests/fixtures/scenes/bot_trial.json --frames 900");
  ASSERT_TRUE(trial.is_object()) << out_;
  const json* line = fields(trial, "PlayerRig/HUD/AccessibilityHUD/Captions", "Text");
  ASSERT_NE(line, nullptr) << out_;
  EXPECT_EQ((*line)["text"], "[A passage opens]");
}

}  // namespace
