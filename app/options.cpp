#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace hollowrun {

int parseOptions(int argc, char** argv, Options& o) {
  CLI::App app{"Hollowrun: a first-person labyrinth shooter"};
  app.set_version_flag("--version", "hollowrun " HOLLOWRUN_VERSION);
  app.add_flag("--headless", o.headless, "Run with no window, GPU or sound device, on a fixed time step");
  app.add_option("--scene", o.scene, "Build index, scene name or scene file to start in");
  app.add_option("--frames", o.frames, "Number of frames to run, then exit (0: until quit)")->check(CLI::NonNegativeNumber);
  app.add_option("--fixed-dt", o.fixedDt, "Seconds per frame in headless runs")->check(CLI::Range(0.0001f, 1.0f));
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
  app.add_option("--replay", o.replay, "Replay input recorded with --record");
  app.add_flag("--progress", o.progress, "Print progress while running headless");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (!resolution.empty()) {
    int w = 0, h = 0;
    if (std::sscanf(resolution.c_str(), "%dx%d", &w, &h) != 2 || w < 320 || h < 200 || w > 16384 || h > 16384) {
      std::fprintf(stderr, "--resolution: expected WxH such as 1280x720, got '%s'\n", resolution.c_str());
      return 2;
    }
    o.width = w;
    o.height = h;
  }
  return -1;
}

}  // namespace hollowrun
