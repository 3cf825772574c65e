// hollowrun_texture_gen: paints the game's procedural textures into assets/textures/ and checks
// a texture folder. `--out DIR` writes every file, `--check DIR` prints one line per expected
// file and exits non-zero if any is missing or wrong, `--review DIR` writes pictures for
// judging the art by eye, `--icons DIR` the application icon in every standard size.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "tools/texture_gen/app_icon.h"
#include "tools/texture_gen/review_sheets.h"
#include "tools/texture_gen/texture_check.h"
#include "tools/texture_gen/texture_set.h"

namespace {

int run(int argc, char** argv) {
  CLI::App app{"Paints Hollowrun's procedural textures (deterministic: same bytes every run)"};
  std::string outDir;
  std::string checkDir;
  std::string reviewDir;
  std::string iconDir;
  app.add_option("--out", outDir, "Write every texture into this folder");
  app.add_option("--check", checkDir, "Verify the textures in this folder, one line per file");
  app.add_option("--review", reviewDir, "Write review pictures (tiled, lit, sprite sheet) here");
  app.add_option("--icons", iconDir,
                 "Write the application icon in every standard size (hicolor theme layout)");
  CLI11_PARSE(app, argc, argv);

  if (outDir.empty() && checkDir.empty() && reviewDir.empty() && iconDir.empty()) {
    engine::Log::error(
        "texture_gen: nothing to do; pass --out DIR, --check DIR, --review DIR or --icons DIR");
    std::fputs(app.help().c_str(), stderr);
    return 2;
  }
  int status = 0;
  if (!outDir.empty()) {
    if (!engine::texgen::generateTextureSet(outDir)) status = 1;
  }
  if (!iconDir.empty()) {
    if (!engine::texgen::writeAppIcons(iconDir)) status = 1;
  }
  if (!reviewDir.empty()) {
    if (!engine::texgen::writeReviewSheets(reviewDir)) status = 1;
  }
  if (!checkDir.empty()) {
    int failed = 0;
    const auto results = engine::texgen::checkTextureSet(checkDir);
    for (const auto& r : results) {
      std::printf("%s\n", r.line().c_str());
      if (!r.ok) ++failed;
    }
    std::printf("%d of %zu textures ok\n", static_cast<int>(results.size()) - failed, results.size());
    if (failed > 0) status = 1;
  }
  return status;
}

}  // namespace

// A failure nobody expected (out of memory, a broken file system) ends with its message and a
// non-zero status instead of an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "texture_gen: %s\n", e.what());
    return 1;
  }
}
