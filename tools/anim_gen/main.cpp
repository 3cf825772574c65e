// hollowrun_anim_gen: writes the game's procedural animation clips and animator controllers
// (JSON) under an assets folder:
//     hollowrun_anim_gen --out assets
// The committed files in assets/anim/ are exactly its output (checked by CTest).
#include "tools/anim_gen/arms_clips.h"
#include "tools/anim_gen/controllers.h"
#include "tools/anim_gen/device_clips.h"
#include "tools/anim_gen/humanoid_clips.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: hollowrun_anim_gen --out <assets folder>\n");
    return 2;
  }
  const std::filesystem::path root = argv[2];
  anim_gen::FileSet files;
  anim_gen::addHumanoid(files);
  anim_gen::addArms(files);
  anim_gen::addDevices(files);
  anim_gen::addControllers(files);
  for (const auto& [path, json] : files) {
    const std::filesystem::path file = root / path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return 1;
    }
    out << anim_gen::printJson(json);
  }
  std::printf("wrote %zu files under %s\n", files.size(), (root / "anim").string().c_str());
  return 0;
}
