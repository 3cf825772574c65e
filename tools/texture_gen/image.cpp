/*
 * Supplies the shared pixel work: colour arithmetic, height grids, interleaved images, and the
 * steps from height to normal map and from image to PNG. Field wraps its coordinates, which is
 * what keeps blurs, slopes and shifts tileable; Image does not, so its callers must stay in range.
 * Colour values are left unclamped through the arithmetic and are limited to 0 to 1 when turned
 * into bytes.
 */
#include "tools/texture_gen/image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "tools/texture_gen/texture_maps.h"

namespace engine::texgen {

// Takes 0xRRGGBB and ignores higher bits. The channels are divided by 255 with no gamma
// conversion: 0x96 is 150 and becomes 0.588.
Colour hexColour(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((rgb >> 8) & 0xffu) / 255.0f,
          static_cast<float>(rgb & 0xffu) / 255.0f};
}

// The factor is not clamped, so values outside 0 to 1 extrapolate past a or b.
Colour mix(const Colour& a, const Colour& b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)};
}

Colour scale(const Colour& c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Colour add(const Colour& a, const Colour& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

Colour multiply(const Colour& a, const Colour& b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

// The weights add up to 1, so a grey keeps its own value.
float luminance(const Colour& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Colour desaturate(const Colour& c, float amount) {
  const float y = luminance(c);
  return mix(c, {y, y, y}, amount);
}

// Stops are used in the order given and must ascend by position, since sample takes the first one
// at or beyond t.
ColourRamp::ColourRamp(std::vector<Stop> stops) : stops_(std::move(stops)) {}

// Blends between the two stops around t and holds the end colours outside them. With stops at 0,
// 0.45 and 1, t = 0.5 lies 0.09 of the way from the second to the third.
Colour ColourRamp::sample(float t) const {
  if (stops_.empty()) return {};
  if (t <= stops_.front().at) return stops_.front().colour;
  for (size_t i = 1; i < stops_.size(); ++i) {
    // Two stops at the same position make a hard step, with the earlier colour used at the
    // position itself.
    if (t <= stops_[i].at) {
      const float span = stops_[i].at - stops_[i - 1].at;
      const float k = span > 0.0f ? (t - stops_[i - 1].at) / span : 1.0f;
      return mix(stops_[i - 1].colour, stops_[i].colour, k);
    }
  }
  return stops_.back().colour;
}

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Edges may be given high to low for a falling curve: smoothstep(2.2, 1.2, 1.7) is 0.5, and
// smaller x gives more. Equal edges would divide by zero, so they become a plain step.
float smoothstep(float edge0, float edge1, float x) {
  if (edge0 == edge1) return x < edge0 ? 0.0f : 1.0f;
  const float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

namespace {

// The remainder keeps the sign of i in C++, so -1 % 512 is -1 and has to be lifted to 511. n must
// not be zero.
int wrap(int i, int n) {
  const int m = i % n;
  return m < 0 ? m + n : m;
}

}  // namespace

// The storage is sized from the clamped members rather than the arguments, so a negative size
// yields an empty field.
Field::Field(int width, int height, float fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      values_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

// Needs a field that is not empty, since wrap divides by the size.
float& Field::at(int x, int y) {
  return values_[static_cast<size_t>(wrap(y, height_)) * width_ + wrap(x, width_)];
}

float Field::get(int x, int y) const {
  if (values_.empty()) return 0.0f;
  return values_[static_cast<size_t>(wrap(y, height_)) * width_ + wrap(x, width_)];
}

// Bilinear, with values at pixel centres: u = 0.5 / width returns column 0 exactly, and u = 0
// averages the last and first columns.
float Field::sample(float u, float v) const {
  const float x = u * static_cast<float>(width_) - 0.5f;
  const float y = v * static_cast<float>(height_) - 0.5f;
  // floor rather than a cast, which would round -0.5 up to 0 and make the blend factor negative.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const float tx = x - fx;
  const float ty = y - fy;
  return lerp(lerp(get(ix, iy), get(ix + 1, iy), tx), lerp(get(ix, iy + 1), get(ix + 1, iy + 1), tx), ty);
}

// A box blur whose cost does not grow with the radius; repeated passes approach a Gaussian. A
// radius of zero or less returns a plain copy.
Field Field::blurred(int radius, int passes) const {
  if (radius <= 0 || values_.empty()) return *this;
  Field a = *this;
  // Rows are read from a into b and columns from b back into a, so no sum reads values already
  // blurred in the same sweep, and the result ends up in a.
  Field b(width_, height_);
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int pass = 0; pass < passes; ++pass) {
    // Running sums along rows, then along columns; wrap-around keeps the result tileable.
    for (int y = 0; y < height_; ++y) {
      float sum = 0.0f;
      for (int k = -radius; k <= radius; ++k) sum += a.get(k, y);
      for (int x = 0; x < width_; ++x) {
        b.at(x, y) = sum * norm;
        // Slides the window one step. With radius 3 at x = 0 it adds column 4 and drops column -3,
        // which wraps to the far side.
        sum += a.get(x + radius + 1, y) - a.get(x - radius, y);
      }
    }
    for (int x = 0; x < width_; ++x) {
      float sum = 0.0f;
      for (int k = -radius; k <= radius; ++k) sum += b.get(x, k);
      for (int y = 0; y < height_; ++y) {
        a.at(x, y) = sum * norm;
        sum += b.get(x, y + radius + 1) - b.get(x, y - radius);
      }
    }
  }
  return a;
}

// Moves the value at (x, y) to (x + dx, y + dy); at wraps the target, so shifts of any sign work.
Field Field::rolled(int dx, int dy) const {
  Field out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) out.at(x + dx, y + dy) = get(x, y);
  }
  return out;
}

float Field::minValue() const {
  return values_.empty() ? 0.0f : *std::min_element(values_.begin(), values_.end());
}

float Field::maxValue() const {
  return values_.empty() ? 0.0f : *std::max_element(values_.begin(), values_.end());
}

Image::Image(int width, int height, int channels)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      channels_(std::clamp(channels, 1, 4)),
      values_(static_cast<size_t>(width_) * height_ * channels_, 0.0f) {}

// No wrapping or bounds check: coordinates and channel must be in range.
float& Image::at(int x, int y, int channel) {
  return values_[(static_cast<size_t>(y) * width_ + x) * channels_ + channel];
}

float Image::get(int x, int y, int channel) const {
  return values_[(static_cast<size_t>(y) * width_ + x) * channels_ + channel];
}

// One- and two-channel images store the luminance. Alpha is not touched, so in a fresh image it
// stays 0 until the overload below sets it.
void Image::setColour(int x, int y, const Colour& c) {
  if (channels_ < 3) {
    at(x, y, 0) = luminance(c);
    return;
  }
  at(x, y, 0) = c.r;
  at(x, y, 1) = c.g;
  at(x, y, 2) = c.b;
}

void Image::setColour(int x, int y, const Colour& c, float alpha) {
  setColour(x, y, c);
  if (channels_ == 4) at(x, y, 3) = alpha;
  if (channels_ == 2) at(x, y, 1) = alpha;
}

Colour Image::colour(int x, int y) const {
  if (channels_ < 3) {
    const float l = get(x, y, 0);
    return {l, l, l};
  }
  return {get(x, y, 0), get(x, y, 1), get(x, y, 2)};
}

Image Image::rolled(int dx, int dy) const {
  Image out(width_, height_, channels_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int tx = wrap(x + dx, width_);
      const int ty = wrap(y + dy, height_);
      for (int c = 0; c < channels_; ++c) out.at(tx, ty, c) = get(x, y, c);
    }
  }
  return out;
}

std::vector<unsigned char> Image::toBytes() const {
  std::vector<unsigned char> bytes(values_.size());
  for (size_t i = 0; i < values_.size(); ++i) {
    // Clamping first keeps the cast in range. Values are rounded, not cut off, so 0.5 becomes 128.
    bytes[i] = static_cast<unsigned char>(std::lround(clamp01(values_[i]) * 255.0f));
  }
  return bytes;
}

// Colour and height shift by the same amount, or the relief would slide away from the picture.
TextureMaps rolled(TextureMaps maps, int dx, int dy) {
  maps.colour = maps.colour.rolled(dx, dy);
  if (!maps.height.empty()) maps.height = maps.height.rolled(dx, dy);
  return maps;
}

// Positive where a point stands above its surroundings, negative in grooves, and near zero on flat
// areas at any height.
Field highPass(const Field& height, int radius) {
  Field blur = height.blurred(radius);
  Field out(height.width(), height.height());
  for (int y = 0; y < height.height(); ++y) {
    for (int x = 0; x < height.width(); ++x) out.at(x, y) = height.get(x, y) - blur.get(x, y);
  }
  return out;
}

// Dividing by 8 turns the weighted differences into height per pixel: four weights a side, two
// pixels apart. A rise of 1 per pixel to the right at strength 1 gives nx = -0.707, stored as
// 0.146, while flat ground stores (0.5, 0.5, 1).
Image normalMapFromHeight(const Field& height, float strength) {
  Image out(height.width(), height.height(), 3);
  for (int y = 0; y < height.height(); ++y) {
    for (int x = 0; x < height.width(); ++x) {
      // Sobel slopes: smoother than plain central differences on noisy heights.
      const float dx = (height.get(x + 1, y - 1) + 2.0f * height.get(x + 1, y) + height.get(x + 1, y + 1) -
                        height.get(x - 1, y - 1) - 2.0f * height.get(x - 1, y) - height.get(x - 1, y + 1)) /
                       8.0f;
      // Rows grow downward, so the slope toward the top of the image is row y-1 minus row y+1.
      const float dup = (height.get(x - 1, y - 1) + 2.0f * height.get(x, y - 1) + height.get(x + 1, y - 1) -
                         height.get(x - 1, y + 1) - 2.0f * height.get(x, y + 1) - height.get(x + 1, y + 1)) /
                        8.0f;
      // Negated because a normal leans away from the rising side.
      float nx = -dx * strength;
      float ny = -dup * strength;
      float nz = 1.0f;
      const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= len;
      ny /= len;
      nz /= len;
      out.at(x, y, 0) = nx * 0.5f + 0.5f;
      out.at(x, y, 1) = ny * 0.5f + 0.5f;
      out.at(x, y, 2) = nz * 0.5f + 0.5f;
    }
  }
  return out;
}

bool writePng(const std::filesystem::path& path, const Image& image) {
  if (image.width() <= 0 || image.height() <= 0) {
    Log::error("texture_gen: refusing to write an empty image to {}", path.string());
    return false;
  }
  const std::vector<unsigned char> bytes = image.toBytes();
  // The last argument is the row stride in bytes; toBytes adds no padding, so it is simply width
  // times channels.
  const int ok = stbi_write_png(path.string().c_str(), image.width(), image.height(), image.channels(),
                                bytes.data(), image.width() * image.channels());
  if (ok == 0) {
    Log::error("texture_gen: could not write {} (check that the folder exists and is writable)",
               path.string());
    return false;
  }
  return true;
}

}  // namespace engine::texgen
