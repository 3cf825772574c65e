// The soundness checks every generated model must pass (run by `--check` and the tests): the
// full-detail triangle budget of its kind, no degenerate triangles, no triangle facing into the
// solid (its winding disagrees with its corners' normals), finite numbers, lighter versions
// never heavier, and for characters skin weights that are non-negative, name real bones and
// sum to 1.
#pragma once

#include "tools/model_gen/model.h"

#include <string>
#include <vector>

namespace model_gen {

// Problems of one model at one level ("pistol/Slide: 3 degenerate triangles"); empty when sound.
std::vector<std::string> checkModel(const Model& model, int lod);
// Adds the across-levels check (each level no heavier than the one before).
std::vector<std::string> checkModelLods(const std::vector<Model>& lods);

}  // namespace model_gen
