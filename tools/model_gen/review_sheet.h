// The review sheet: every model at full detail from the front, the side and three-quarters
// above, drawn by a small software rasteriser (depth buffer, one key light and ambient, vertex
// colour times the part's material colour read from the assets folder) into one PNG, for
// judging silhouettes and proportions by eye. Not part of the committed set's byte check.
#pragma once

#include "tools/model_gen/model.h"

#include <filesystem>
#include <vector>

namespace model_gen {

bool writeReviewSheet(const std::vector<const Model*>& models, const std::filesystem::path& assetsRoot,
                      const std::filesystem::path& png, int cellSize = 240);

}  // namespace model_gen
