// hollowrun_sound_synth: makes the game's whole sound set from code, or checks a folder of it.
//   hollowrun_sound_synth --out DIR [--only NAME]   write every sound (and README.md) into DIR
//   hollowrun_sound_synth --check DIR               load every expected file and judge it
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "tools/sound_synth/sound_set.h"

namespace {

void printUsage() {
  fmt::print(
      "usage: hollowrun_sound_synth --out DIR [--only NAME]\n"
      "       hollowrun_sound_synth --check DIR\n"
      "  --out DIR     synthesise the whole sound set into DIR (with README.md)\n"
      "  --only NAME   with --out: only the sounds whose name contains NAME\n"
      "  --check DIR   verify every sound in DIR: present, readable, not silent, not clipped,\n"
      "                loops seamless; exit 1 naming the failing files\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, check, only;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--check" && hasValue) {
      check = argv[++i];
    } else if (arg == "--only" && hasValue) {
      only = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      printUsage();
      return 0;
    } else {
      engine::Log::error("Unknown or incomplete option: {}", arg);
      printUsage();
      return 2;
    }
  }
  if (out.empty() == check.empty()) {
    engine::Log::error("Give exactly one of --out DIR or --check DIR");
    printUsage();
    return 2;
  }
  if (!out.empty()) return engine::sound_synth::writeSoundSet(out, only);
  return engine::sound_synth::checkSoundSet(check);
}
