/*
 * Decides whether a texture file matches its entry in the set and puts the verdict into one line
 * of text. A file passes through existence, decoding, size, channel count, uniformity and seams in
 * that order, and the first failure becomes the detail. The two pixel measures work on plain byte
 * arrays, so they can be used without a file. The folder check simply applies the file check to
 * each expected entry.
 */
#include "tools/texture_gen/texture_check.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::texgen {
namespace {

// The fallback covers counts outside 1 to 4, so a message can still be built from an odd
// expectation.
const char* channelName(int channels) {
  switch (channels) {
    case 1:
      return "grey";
    case 2:
      return "grey+alpha";
    case 3:
      return "RGB";
    case 4:
      return "RGBA";
    default:
      return "?";
  }
}

// Colour channels only: a seam in alpha alone is not what the eye sees on a wall.
int colourChannels(int channels) { return channels == 2 || channels == 4 ? channels - 1 : channels; }

}  // namespace

// The widths are minimums: a name longer than 24 characters is printed whole and pushes the detail
// to the right.
std::string TextureCheck::line() const {
  return fmt::format("{:<5} {:<24} {}", ok ? "ok" : "FAIL", fileName, detail);
}

// Takes each channel's standard deviation from its sum and sum of squares, and keeps the largest,
// so one varying channel is enough. Half the pixels at 0 and half at 4 give a mean of 2, a mean
// square of 8 and a deviation of 2. Invalid input yields 0, which reads as uniform.
float largestChannelDeviation(const unsigned char* pixels, int width, int height, int channels) {
  if (pixels == nullptr || width <= 0 || height <= 0 || channels <= 0) return 0.0f;
  const double count = static_cast<double>(width) * height;
  float largest = 0.0f;
  for (int c = 0; c < channels; ++c) {
    double sum = 0.0;
    double sumSq = 0.0;
    for (long i = 0; i < static_cast<long>(count); ++i) {
      const double p = pixels[i * channels + c];
      sum += p;
      sumSq += p * p;
    }
    const double mean = sum / count;
    // Rounding can push the difference slightly below zero for a flat channel, and its square root
    // would then be NaN.
    const double variance = std::max(0.0, sumSq / count - mean * mean);
    largest = std::max(largest, static_cast<float>(std::sqrt(variance)));
  }
  return largest;
}

// Compares the average step across each wrap edge with the average step inside. On a flat interior
// the divisor is held at 0.5, so a wrap step of 1 gives 2 and passes, while a step of 2 gives 4
// and is reported. Images under 3 pixels either way return zeros, which count as no seam.
SeamRatios seamRatios(const unsigned char* pixels, int width, int height, int channels) {
  if (pixels == nullptr || width < 3 || height < 3 || channels <= 0) return {};
  const int cc = colourChannels(channels);
  // Mean absolute difference of two pixels over the colour channels. The index still strides by
  // the full channel count, so alpha is stepped over.
  auto step = [&](int x0, int y0, int x1, int y1) {
    int sum = 0;
    for (int c = 0; c < cc; ++c) {
      sum += std::abs(static_cast<int>(pixels[(static_cast<long>(y0) * width + x0) * channels + c]) -
                      static_cast<int>(pixels[(static_cast<long>(y1) * width + x1) * channels + c]));
    }
    return static_cast<double>(sum) / cc;
  };
  double interiorX = 0.0;
  double seamX = 0.0;
  double interiorY = 0.0;
  double seamY = 0.0;
  for (int y = 0; y < height; ++y) {
    // Stops one short of the edge: a row has width - 1 inner steps, and its wrap step is summed
    // separately.
    for (int x = 0; x + 1 < width; ++x) interiorX += step(x, y, x + 1, y);
    seamX += step(width - 1, y, 0, y);
  }
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y + 1 < height; ++y) interiorY += step(x, y, x, y + 1);
    seamY += step(x, height - 1, x, 0);
  }
  interiorX /= static_cast<double>(width - 1) * height;
  seamX /= height;
  interiorY /= static_cast<double>(height - 1) * width;
  seamY /= width;
  // A floor keeps near-flat images from dividing by almost nothing.
  return {static_cast<float>(seamX / std::max(interiorX, 0.5)),
          static_cast<float>(seamY / std::max(interiorY, 0.5))};
}

TextureCheck checkTextureFile(const std::filesystem::path& path, const TextureFile& expected) {
  TextureCheck result;
  result.fileName = expected.fileName;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing. A folder with
  // the expected name counts as missing too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    result.detail = "missing";
    return result;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 0 keeps the file's own channel count instead of converting, so the comparison below
  // sees what is really stored.
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 0);
  if (pixels == nullptr) {
    result.detail = fmt::format("does not load as an image ({})", stbi_failure_reason());
    return result;
  }
  std::string problem;
  // The order matters: each later test assumes the earlier ones passed, and only one problem is
  // reported.
  if (w != expected.width || h != expected.height) {
    problem = fmt::format("is {}x{}, expected {}x{}", w, h, expected.width, expected.height);
  } else if (channels != expected.channels) {
    problem = fmt::format("has {} channels ({}), expected {} ({})", channels, channelName(channels),
                          expected.channels, channelName(expected.channels));
  } else if (const float dev = largestChannelDeviation(pixels, w, h, channels); dev < kUniformDeviation) {
    problem = fmt::format("is uniform (largest channel deviation {:.2f})", dev);
  } else if (expected.tiling != Tiling::None) {
    const SeamRatios seams = seamRatios(pixels, w, h, channels);
    // Both tiling modes wrap sideways, so this applies to either; the top-bottom test is for Both
    // alone.
    if (seams.leftRight > kSeamRatio) {
      problem = fmt::format("shows a seam where its left and right edges meet (step {:.1f}x the interior)",
                            seams.leftRight);
    } else if (expected.tiling == Tiling::Both && seams.topBottom > kSeamRatio) {
      problem = fmt::format("shows a seam where its top and bottom edges meet (step {:.1f}x the interior)",
                            seams.topBottom);
    }
  }
  // Good and bad images meet here, so the buffer is released once on either path; problem holds
  // its own text.
  stbi_image_free(pixels);
  if (!problem.empty()) {
    result.detail = problem;
    return result;
  }
  result.ok = true;
  const char* tiling = expected.tiling == Tiling::Both         ? " tileable"
                       : expected.tiling == Tiling::Horizontal ? " wraps"
                                                               : "";
  result.detail = fmt::format("{}x{} {}{}", w, h, channelName(channels), tiling);
  return result;
}

// Carries on after a failure, so the results match expectedTextureFiles() in length and order.
std::vector<TextureCheck> checkTextureSet(const std::filesystem::path& dir) {
  std::vector<TextureCheck> results;
  for (const TextureFile& f : expectedTextureFiles())
    results.push_back(checkTextureFile(dir / f.fileName, f));
  return results;
}

}  // namespace engine::texgen
