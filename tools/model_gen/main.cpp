// hollowrun_model_gen: builds the game's procedural models (guns, props, first-person arms,
// characters) and writes them as glTF under an assets folder:
//     hollowrun_model_gen --out assets                 the committed set (byte-checked by CTest)
//     hollowrun_model_gen --check                      builds everything and runs the checks
//     hollowrun_model_gen --review docs/models_review.png [--assets assets]
#include "tools/model_gen/model_check.h"
#include "tools/model_gen/model_set.h"
#include "tools/model_gen/review_sheet.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

namespace {

int run(int argc, char** argv) {
  CLI::App app{"Hollowrun procedural models"};
  std::string out, review, assets = "assets";
  bool check = false, stats = false;
  app.add_option("--out", out, "Assets folder to write models/ and prefabs/characters/ into");
  app.add_option("--review", review, "Write the review sheet PNG here");
  app.add_option("--assets", assets, "Assets folder the review sheet reads material colours from");
  app.add_flag("--check", check, "Run the soundness checks; fail on any problem");
  app.add_flag("--stats", stats, "Print each model's triangle counts per level of detail");
  CLI11_PARSE(app, argc, argv);
  if (out.empty() && review.empty() && !check && !stats) {
    std::fprintf(stderr, "nothing to do: give --out, --review, --check or --stats\n");
    return 2;
  }
  const auto models = model_gen::buildAll();
  int status = 0;
  if (check) {
    size_t problems = 0;
    for (const auto& lods : models)
      for (const std::string& p : model_gen::checkModelLods(lods)) {
        std::fprintf(stderr, "%s\n", p.c_str());
        ++problems;
      }
    std::printf("%zu models checked, %zu problems\n", models.size(), problems);
    if (problems) status = 1;
  }
  if (stats)
    for (const auto& lods : models) {
      std::printf("%-16s", lods[0].name.c_str());
      for (const auto& m : lods) std::printf(" %6zu", m.triangleCount());
      std::printf("  (budget %zu)\n", model_gen::triangleBudget(lods[0].kind));
    }
  if (!out.empty()) {
    int n = model_gen::writeModelSet(models, out);
    if (n < 0) return 1;
    std::printf("wrote %d files under %s\n", n, out.c_str());
  }
  if (!review.empty()) {
    std::vector<const model_gen::Model*> firsts;
    for (const auto& lods : models) firsts.push_back(&lods[0]);
    if (!model_gen::writeReviewSheet(firsts, assets, review)) {
      std::fprintf(stderr, "cannot write %s\n", review.c_str());
      return 1;
    }
    std::printf("wrote %s\n", review.c_str());
  }
  return status;
}

}  // namespace

// A failure the tool did not foresee (a full disk, a bad allocation) ends it with a message and
// status 1 rather than an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "model_gen: %s\n", e.what());
    return 1;
  }
}
