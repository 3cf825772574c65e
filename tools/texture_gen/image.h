// Images and height fields for the texture generator, and the colour helpers recipes paint with.
// An Image holds 1-4 channels of floats in [0, 1] (display-encoded, as the PNG will store them);
// a Field holds one float channel, usually a height map, read with wrap-around so that blurs
// and normal maps of tileable textures stay tileable.
//
// Recipes create them, fill every pixel, and hand them to the texture set, which encodes PNGs.
// Plain values with no shared state: safe to build different images on different threads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::texgen {

struct Colour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};

// 0xRRGGBB to a colour.
Colour hexColour(unsigned rgb);
Colour mix(const Colour& a, const Colour& b, float t);
Colour scale(const Colour& c, float k);
Colour add(const Colour& a, const Colour& b);
Colour multiply(const Colour& a, const Colour& b);
float luminance(const Colour& c);
// Moves a colour toward its own grey by amount (0 keeps it, 1 makes it grey).
Colour desaturate(const Colour& c, float amount);

// A piecewise-linear colour ramp over [0, 1]; stops must be given in rising order.
class ColourRamp {
 public:
  struct Stop {
    float at;
    Colour colour;
  };
  explicit ColourRamp(std::vector<Stop> stops);
  Colour sample(float t) const;

 private:
  std::vector<Stop> stops_;
};

float clamp01(float x);
float smoothstep(float edge0, float edge1, float x);
float lerp(float a, float b, float t);

class Field {
 public:
  Field() = default;
  Field(int width, int height, float fill = 0.0f);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return values_.empty(); }
  float& at(int x, int y);
  // Reads with wrap-around in both axes.
  float get(int x, int y) const;
  // Bilinear read at texture coordinates, wrapping.
  float sample(float u, float v) const;
  // Box blur of the given radius in pixels, wrapping (three passes approximate a Gaussian).
  Field blurred(int radius, int passes = 3) const;
  // The field shifted by (dx, dy) pixels with wrap-around.
  Field rolled(int dx, int dy) const;
  float minValue() const;
  float maxValue() const;
  const std::vector<float>& values() const { return values_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> values_;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, int channels);

  int width() const { return width_; }
  int height() const { return height_; }
  int channels() const { return channels_; }
  float& at(int x, int y, int channel);
  float get(int x, int y, int channel) const;
  void setColour(int x, int y, const Colour& c);
  void setColour(int x, int y, const Colour& c, float alpha);
  Colour colour(int x, int y) const;
  // The image shifted by (dx, dy) pixels with wrap-around.
  Image rolled(int dx, int dy) const;
  // Clamped 8-bit pixels, rounded, row by row from the top.
  std::vector<unsigned char> toBytes() const;

 private:
  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
  std::vector<float> values_;
};

// Fine detail of a height field (the field minus its blur): negative in cracks and pits, positive
// on ridges. Recipes darken albedo by it for a little baked ambient occlusion.
Field highPass(const Field& height, int radius);

// Tangent-space normal map from a height field: +X to the right, +Y toward the top of the image
// (OpenGL convention, green up). strength scales the slopes; height differences are in the
// field's own units per pixel.
Image normalMapFromHeight(const Field& height, float strength);

// Writes an image as PNG; false (with an error logged) when the file cannot be written.
bool writePng(const std::filesystem::path& path, const Image& image);

}  // namespace engine::texgen
