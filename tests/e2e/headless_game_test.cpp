// Runs the game executable headless and checks what it prints and leaves behind.
#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// An exit code of -1 means that the process could not be started or did not exit normally.
struct RunResult {
  int exitCode = -1;
  std::string out;
};

// The command goes through the shell, so args is split and expanded by shell rules. Only stdout is
// captured.
RunResult runGame(const std::string& args) {
  RunResult r;
  std::string cmd = std::string(HOLLOWRUN_BIN) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  // The output is read to its end first, so the game cannot block on a full pipe while pclose()
  // waits for it.
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Drops trailing newlines first, so "a\nb\n\n" gives "b". Text without a newline is returned
// whole.
std::string lastLine(const std::string& s) {
  std::string t = s;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  auto nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

std::filesystem::path tempDir() {
  // mkdtemp() replaces the X characters in place, so it needs a writable string and not a literal.
  std::string tmpl = (std::filesystem::temp_directory_path() / "hollowrun-e2e-XXXXXX").string();
  return mkdtemp(tmpl.data());
}

}  // namespace

TEST(HeadlessGame, RunsTheFirstSceneAndReportsFramesAndObjects) {
  auto dir = tempDir();
  RunResult r = runGame("--headless --frames 10 --data-dir " + dir.string());
  EXPECT_EQ(r.exitCode, 0);
  // rfind() with position 0 tests for a prefix; the number of objects is left open.
  EXPECT_EQ(lastLine(r.out).rfind("frames=10 objects=", 0), 0u) << r.out;
  // The run leaves a valid preference store behind.
  ASSERT_TRUE(std::filesystem::exists(dir / "preferences.sqlite3"));
  {
    // Opened only after the game has exited. The inner block closes the store before its folder is
    // deleted.
    engine::PreferenceStore store(dir);
    EXPECT_TRUE(store.isPersistent());
  }
  std::filesystem::remove_all(dir);
}

TEST(HeadlessGame, StartsASceneFileByPathAndRefusesUnknownScenes) {
  auto dir = tempDir();
  RunResult byFile = runGame("--headless --frames 3 --scene scenes/intro.json --data-dir " + dir.string());
  EXPECT_EQ(byFile.exitCode, 0);
  EXPECT_EQ(lastLine(byFile.out).rfind("frames=3 objects=", 0), 0u);
  RunResult unknown = runGame("--headless --frames 3 --scene NoSuchScene --data-dir " + dir.string());
  EXPECT_NE(unknown.exitCode, 0);
  RunResult badOption = runGame("--headless --resolution banana");
  EXPECT_NE(badOption.exitCode, 0);
  std::filesystem::remove_all(dir);
}

// Compares the whole of stdout, not just the last line. Both runs share a data folder, so the
// second starts with whatever the first stored there.
TEST(HeadlessGame, TheSameSeedGivesTheSameRun) {
  auto dir = tempDir();
  RunResult a = runGame("--headless --frames 30 --seed 5 --data-dir " + dir.string());
  RunResult b = runGame("--headless --frames 30 --seed 5 --data-dir " + dir.string());
  EXPECT_EQ(a.out, b.out);
  std::filesystem::remove_all(dir);
}
