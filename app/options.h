// The game's command line (CLI11).
#pragma once

#include <cstdint>
#include <string>

namespace hollowrun {

struct Options {
  bool headless = false;
  std::string scene;  // build index, scene name or scene file; empty: build index 0
  int frames = 0;     // 0: run until quit (headless: 600)
  float fixedDt = 1.0f / 60.0f;
  uint64_t seed = 1;
  std::string dataDir;
  std::string logLevel = "info";
  bool mobile = false;
  bool windowed = false;
  int width = 1280;
  int height = 720;
  std::string screenshot;
  bool stats = false;
  std::string record;
  std::string replay;
  bool progress = false;
  std::string dumpState;   // --dump-state FILE: the game's state as JSON after the last frame
  std::string checkLevel;  // --check-level LEVEL: check the level, print the report, exit
  bool bot = false;        // --bot: the built-in player bot plays the scene
  float botTimeLimit = 0;  // --bot-time-limit SECONDS of game time (0: the level timer + 60 s)
};

// Returns -1 to go on, or the exit code (help printed, bad option).
int parseOptions(int argc, char** argv, Options& options);

}  // namespace hollowrun
