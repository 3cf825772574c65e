/*
 * Turns the command line into an Options value. parseOptions binds options to fields by reference,
 * so a field whose option is absent keeps its default. CLI11 then parses and applies the
 * validators, two of them written here. The window size goes through a local string and is split
 * by hand after parsing. The result is -1 to go on, or an exit code that the caller must return at
 * once.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace hollowrun {

namespace {

// CLI11's own range checks print the type's whole range (300 digits for "non-negative") and let
// NaN through; these say what is wanted in words.
CLI::Validator wholeNumberFromZero() {
  // CLI11 takes an empty string from a validator as a pass and any other text as the error to
  // show.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        try {
          size_t used = 0;
          long long v = std::stoll(text, &used);
          // stoll stops at the first character it can't use, so the count must match the length:
          // "10x" gives 10 with 2 of 3 characters used and is refused. The upper limit is there
          // because frames is an int.
          if (used == text.size() && v >= 0 && v <= INT_MAX) return {};
        } catch (const std::exception&) {
        }
        // Reached both by a failed test and by text that makes stoll throw, such as "abc" or a
        // number too big for long long.
        return "expected a whole number of frames, 0 or more (0: until quit), got '" + text + "'";
      },
      "FRAMES>=0");
}

CLI::Validator secondsPerFrame() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        try {
          size_t used = 0;
          double v = std::stod(text, &used);
          // A fraction such as "1/60" reads as 1 with 1 of 4 characters used, so it is refused;
          // "0.02" passes.
          if (used == text.size() && std::isfinite(v) && v >= 0.0001 && v <= 1.0) return {};
        } catch (const std::exception&) {
        }
        return "expected seconds per frame between 0.0001 and 1, got '" + text + "'";
      },
      "SECONDS in [0.0001, 1]");
}

}  // namespace

int parseOptions(int argc, char** argv, Options& o) {
  CLI::App app{"Hollowrun: a first-person labyrinth shooter"};
  app.set_version_flag("--version", "hollowrun " HOLLOWRUN_VERSION);
  app.add_flag("--headless", o.headless, "Run with no window, GPU or sound device, on a fixed time step");
  app.add_option("--scene", o.scene, "Build index, scene name or scene file to start in");
  app.add_option("--frames", o.frames, "Number of frames to run, then exit (0: until quit; headless: 600)")
      ->check(wholeNumberFromZero());
  app.add_option("--fixed-dt", o.fixedDt,
                 "Seconds per frame of the fixed time step (headless, --screenshot and --replay runs)")
      ->check(secondsPerFrame());
  app.add_option("--seed", o.seed, "Seed of the random number generator");
  app.add_option("--data-dir", o.dataDir, "Folder of stored preferences (default: $XDG_DATA_HOME/hollowrun)");
  app.add_option("--log-level", o.logLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  app.add_flag("--mobile", o.mobile, "Run the phone build's touch controls (the mouse drives touches)");
  app.add_flag("--windowed", o.windowed, "Start in a window instead of full screen");
  std::string resolution;
  app.add_option("--resolution", resolution, "Window size as WxH, e.g. 1280x720");
  app.add_option("--screenshot", o.screenshot, "Save the last frame to this PNG file");
  app.add_flag("--stats", o.stats, "Print draw calls, triangles and frame time on the last line");
  app.add_option("--record", o.record, "Record the input of this run to a file");
  app.add_option("--replay", o.replay,
                 "Play input recorded with --record, or a hand-written script (docs/tools.md)");
  app.add_option("--dump-state", o.dumpState,
                 "After the last frame, write every object, field, class-wide value, preference and "
                 "the log's tail to this JSON file");
  app.add_option("--check-level", o.checkLevel,
                 "Check that a level (build index, name or file) can be finished; prints a report, "
                 "exit code 0 only when every check holds");
  app.add_flag("--bot", o.bot,
               "The built-in bot plays the level (rescues, fights, leaves by the exit) and prints "
               "its result as the last line");
  app.add_option("--bot-time-limit", o.botTimeLimit,
                 "Game seconds the bot may use before its run counts as a timeout (0: the level "
                 "timer plus a minute)")
      ->check(CLI::Range(0.0f, 86400.0f));
  app.add_flag("--progress", o.progress, "Print progress while running headless");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version by throwing too; exit prints their text and returns 0, or
    // prints the error and returns a nonzero code.
    return app.exit(e);
  }
  if (!resolution.empty()) {
    int w = 0, h = 0;
    // "1280" fills one number instead of two and "300x200" is too narrow, so both end with code 2.
    // The options change only after the whole test passes.
    if (std::sscanf(resolution.c_str(), "%dx%d", &w, &h) != 2 || w < 320 || h < 200 || w > 16384 ||
        h > 16384) {
      std::fprintf(stderr, "--resolution: expected WxH such as 1280x720, got '%s'\n", resolution.c_str());
      return 2;
    }
    o.width = w;
    o.height = h;
  }
  return -1;
}

}  // namespace hollowrun
