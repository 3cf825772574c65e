// The player bot on the real executable: it finishes the small trial level (a wall a floor
// switch lowers, a guard, four hostages, the exit) and the first level, and its last line says
// so. Each run is a few seconds of wall time even under the sanitizers: the levels are short
// and a headless run steps a fixed time far faster than real time.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

struct BotCase {
  const char* scene;
  int seed;
};

std::string lastLine(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

class BotRun : public ::testing::TestWithParam<BotCase> {};

TEST_P(BotRun, FinishesTheLevelWithFourRescuedThroughTheExit) {
  const BotCase c = GetParam();
  std::string tmpl = (std::filesystem::temp_directory_path() / "hollowrun-bot-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(tmpl.data());
  // stdout only: the result line must be the last line the game prints there.
  std::string cmd = std::string(HOLLOWRUN_BIN) + " --headless --bot --log-level warning --data-dir " +
                    dir.string() + " --scene " + c.scene + " --seed " + std::to_string(c.seed) +
                    " 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  int status = pclose(p);
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

  const std::string line = lastLine(out);
  std::smatch m;
  ASSERT_TRUE(
      std::regex_match(line, m,
                       std::regex(R"(bot: level=(\S+) seed=(\d+) result=(\w+) rescued=(\d+) kills=(\d+) )"
                                  R"(deaths=(\d+) time=([0-9.]+))")))
      << out;
  EXPECT_EQ(m[2].str(), std::to_string(c.seed));
  EXPECT_EQ(m[3].str(), "exit") << line;
  EXPECT_EQ(m[4].str(), "4") << line;
  EXPECT_GT(std::stof(m[7].str()), 5.0f) << "a run this short did not walk the level: " << line;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BotRun,
    ::testing::Values(BotCase{HOLLOWRUN_SOURCE_DIR "/tests/fixtures/scenes/bot_trial.json", 1},
                      BotCase{"2", 1}),
    [](const auto& info) { return info.index == 0 ? "TrialLevel" : "FirstLevel"; });

}  // namespace
