// Verifies a folder of generated textures: every expected file exists, decodes as PNG, has the
// expected size and channel count, is not a flat colour, and, for tileable surfaces, has no
// visible seam where the edges that should meet do. `hollowrun_texture_gen --check DIR` prints one line per
// file from these results.
//
// Called from the tool's main and its tests; reads files only. Not thread-affine.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/texture_gen/texture_set.h"

namespace engine::texgen {

struct TextureCheck {
  std::string fileName;
  bool ok = false;
  std::string detail;  // "512x512 RGB" when ok, otherwise what is wrong

  // "ok    wall_stone.png  512x512 RGB" or "FAIL  spark.png  missing".
  std::string line() const;
};

// Largest per-channel standard deviation (0-255 scale) below which an image counts as uniform.
inline constexpr float kUniformDeviation = 1.5f;
// A seam is reported when the step across the wrap-around edge is this many times larger than
// the typical step between neighbouring pixels.
inline constexpr float kSeamRatio = 3.0f;

TextureCheck checkTextureFile(const std::filesystem::path& path, const TextureFile& expected);
std::vector<TextureCheck> checkTextureSet(const std::filesystem::path& dir);

// The measures behind the check, on 8-bit interleaved pixels, for the tests.
float largestChannelDeviation(const unsigned char* pixels, int width, int height, int channels);
// Mean colour step across a wrap edge divided by the mean step between interior neighbours in
// the same direction (about 1 for a seamless texture of even detail).
struct SeamRatios {
  float leftRight = 0.0f;  // right column against the left one
  float topBottom = 0.0f;  // bottom row against the top one
};
SeamRatios seamRatios(const unsigned char* pixels, int width, int height, int channels);

}  // namespace engine::texgen
