// hollowrun_level_gen: writes the generated level scenes (levels 2 to 8) under an assets folder.
//   hollowrun_level_gen [ASSETS_DIR]   (default: assets)
// The output is the same for the same recipes on any machine; the committed scenes are exactly
// what it writes (a CTest compares them).
#include "tools/level_gen/levels.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
  for (const level_gen::Recipe& r : level_gen::recipes()) {
    level_gen::BuiltLevel built = level_gen::build(r);
    const std::filesystem::path out = assets / built.file;
    std::filesystem::create_directories(out.parent_path());
    std::ofstream f(out, std::ios::binary);
    if (!f) {
      std::cerr << "level_gen: cannot write " << out.string() << "\n";
      return 1;
    }
    f << built.scene.dump(1) << "\n";
    std::cout << "level_gen: wrote " << out.string() << "\n";
  }
  return 0;
}
