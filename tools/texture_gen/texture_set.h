// The game's full set of generated textures: which files exist, their sizes and channels, and
// the recipe that paints each one. `hollowrun_texture_gen --out DIR` writes the set; the check
// (texture_check.h) verifies a folder against the same list, so the two never disagree.
//
// Called from the tool's main and from its tests. Generation runs one thread per texture;
// recipes share nothing, and every file comes out byte-identical on every run.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/texture_gen/texture_maps.h"

namespace engine::texgen {

struct TextureRecipe {
  std::string name;              // base file name without ".png"
  int size = 0;                  // width and height in pixels
  int channels = 3;              // 3 for opaque surfaces, 4 for textures with alpha
  Tiling tiling = Tiling::None;  // which edges meet seamlessly
  bool normalMap = false;        // also writes name + "_normal.png" from the recipe's height field
  std::function<TextureMaps(int size)> make;
};

// One file the set must contain.
struct TextureFile {
  std::string fileName;  // e.g. "wall_stone_normal.png"
  int width = 0;
  int height = 0;
  int channels = 0;
  Tiling tiling = Tiling::None;
};

const std::vector<TextureRecipe>& textureRecipes();
// Every file of the set, in recipe order (a normal map right after its colour map).
std::vector<TextureFile> expectedTextureFiles();

// Paints one recipe; the maps are checked against the recipe's size and channel count.
TextureMaps paintRecipe(const TextureRecipe& recipe);

// Writes every file of the set into dir (created if missing). False, with an error logged per
// failure, if any file could not be painted or written.
bool generateTextureSet(const std::filesystem::path& dir);

}  // namespace engine::texgen
