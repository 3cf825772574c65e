/*
 * Paints the blended ground layers of a terrain into one square texture. Each layer is first
 * shrunk by prefilter() to about the density of the output. Then every output texel interpolates
 * the layer weights around it, samples the layers at its position in metres and mixes them by
 * weight.
 */
#include "engine/terrain/terrain_bake.h"

#include "engine/render/texture.h"
#include "engine/terrain/terrain_data.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// A layer texture in floats, box-filtered by `factor` texels each way.
struct LayerImage {
  // The defaults form a single mid-grey texel, which prefilter() returns unchanged for a missing
  // or empty texture.
  int width = 1;
  int height = 1;
  std::vector<std::array<float, 3>> texels{{0.5f, 0.5f, 0.5f}};

  std::array<float, 3> texel(int x, int y) const {
    // The % operator keeps the sign of a negative x, hence the second step: with width 4, x = -1
    // gives -1, then 3, the last column.
    x = ((x % width) + width) % width;
    y = ((y % height) + height) % height;
    return texels[static_cast<size_t>(y) * width + x];
  }
  // Bilinear with wrap-around at texture coordinates in repeats.
  std::array<float, 3> sample(float u, float v) const {
    // Texel centres lie at half positions, hence the -0.5. With width 4, u = 0.5 gives 1.5,
    // halfway between texels 1 and 2; u = 0 gives -0.5, which mixes the last and first texels so
    // repeats join without a seam.
    const float fx = u * static_cast<float>(width) - 0.5f;
    const float fy = v * static_cast<float>(height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    std::array<float, 3> out{};
    const auto a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
    for (int i = 0; i < 3; ++i) {
      const float top = a[i] + (b[i] - a[i]) * tx;
      const float bottom = c[i] + (d[i] - c[i]) * tx;
      out[i] = top + (bottom - top) * ty;
    }
    return out;
  }
};

LayerImage prefilter(const Texture* texture, int factor) {
  LayerImage img;
  if (!texture || texture->width() < 1 || texture->height() < 1) return img;
  // The caller's factor is 0 when the layer is coarser than the bake, and is raised to 1 here. The
  // upper limit keeps the shrunken image at least one texel each way.
  factor = std::max(1, std::min({factor, texture->width(), texture->height()}));
  img.width = texture->width() / factor;
  img.height = texture->height() / factor;
  img.texels.assign(static_cast<size_t>(img.width) * img.height, {0, 0, 0});
  const auto& px = texture->pixels();
  // Averages the block and scales bytes to 0..1 in one step: at factor 2, four bytes of 255 sum to
  // 1020 and come out as 1.
  const float norm = 1.0f / (255.0f * static_cast<float>(factor * factor));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      std::array<float, 3> sum{};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const size_t i = (static_cast<size_t>(y * factor + dy) * texture->width() + (x * factor + dx)) * 4;
          for (int k = 0; k < 3; ++k) sum[k] += static_cast<float>(px[i + k]);
        }
      for (int k = 0; k < 3; ++k) sum[k] *= norm;
      img.texels[static_cast<size_t>(y) * img.width + x] = sum;
    }
  return img;
}

}  // namespace

std::shared_ptr<Texture> bakeTerrainTexture(const TerrainData& data,
                                            const std::vector<TerrainBakeLayer>& layers, int resolution) {
  resolution = std::clamp(resolution, 16, 4096);
  // A weight map that was never set has no cells; at least 1 keeps the upper limits of the clamps
  // below from going negative.
  const int mapW = std::max(1, data.alphamapWidth());
  const int mapH = std::max(1, data.alphamapHeight());
  const int layerCount = std::min<int>(static_cast<int>(layers.size()), data.alphamapLayers());
  const float texelsPerMetre = static_cast<float>(resolution) / std::max(0.01f, data.size.x);

  std::vector<LayerImage> images;
  std::vector<float> tiles;
  for (int l = 0; l < layerCount; ++l) {
    const float tile = std::max(0.05f, layers[l].tileSize);
    const Texture* tex = layers[l].texture.get();
    // Example: 2048 texels over 64 m is 32 per metre, and a 1024-texel layer repeating every 4 m
    // is 256 per metre, so it is shrunk by 8.
    const float layerPerMetre = tex ? static_cast<float>(tex->width()) / tile : 1.0f;
    images.push_back(prefilter(tex, static_cast<int>(layerPerMetre / texelsPerMetre)));
    tiles.push_back(tile);
  }

  // Filled with 255 because the loop writes only red, green and blue, which leaves alpha opaque.
  std::vector<uint8_t> rgba(static_cast<size_t>(resolution) * resolution * 4, 255);
  std::vector<float> w(static_cast<size_t>(std::max(1, layerCount)));
  for (int py = 0; py < resolution; ++py) {
    const float v = (static_cast<float>(py) + 0.5f) / static_cast<float>(resolution);
    // Weights are interpolated between cell centres so layer borders blend over one cell.
    const float fr = v * static_cast<float>(mapH) - 0.5f;
    // With two rows, v = 0.5 gives fr = 0.5, so r0 = 0 and both rows count equally.
    const int r0 = static_cast<int>(std::floor(fr));
    const float tr = fr - static_cast<float>(r0);
    for (int px = 0; px < resolution; ++px) {
      const float u = (static_cast<float>(px) + 0.5f) / static_cast<float>(resolution);
      const float fc = u * static_cast<float>(mapW) - 0.5f;
      const int c0 = static_cast<int>(std::floor(fc));
      const float tc = fc - static_cast<float>(c0);
      // In the outer half cell both indices clamp to the same edge cell, so its weight holds
      // steady up to the border.
      const int ra = std::clamp(r0, 0, mapH - 1), rb = std::clamp(r0 + 1, 0, mapH - 1);
      const int ca = std::clamp(c0, 0, mapW - 1), cb = std::clamp(c0 + 1, 0, mapW - 1);
      float total = 0.0f;
      for (int l = 0; l < layerCount; ++l) {
        const float top = data.weight(ra, ca, l) + (data.weight(ra, cb, l) - data.weight(ra, ca, l)) * tc;
        const float bottom = data.weight(rb, ca, l) + (data.weight(rb, cb, l) - data.weight(rb, ca, l)) * tc;
        w[l] = top + (bottom - top) * tr;
        total += w[l];
      }
      // Remains grey where no layer has weight; the threshold below also avoids dividing by a
      // total near zero.
      std::array<float, 3> colour{0.5f, 0.5f, 0.5f};
      if (total > 1e-5f) {
        colour = {0, 0, 0};
        // Layers repeat by metres, not by terrain size: 10 m with a 4 m tile is 2.5 repeats.
        const float xm = u * data.size.x;
        const float zm = v * data.size.z;
        for (int l = 0; l < layerCount; ++l) {
          if (w[l] <= 0.0f) continue;
          const auto c = images[l].sample(xm / tiles[l], zm / tiles[l]);
          // Dividing by the total keeps the brightness right when the weights do not add up to 1,
          // as when fewer layers are passed than the map holds.
          for (int k = 0; k < 3; ++k) colour[k] += c[k] * (w[l] / total);
        }
      }
      const size_t i = (static_cast<size_t>(py) * resolution + px) * 4;
      for (int k = 0; k < 3; ++k)
        rgba[i + k] = static_cast<uint8_t>(std::clamp(colour[k] * 255.0f + 0.5f, 0.0f, 255.0f));
    }
  }
  auto texture = std::make_shared<Texture>(resolution, resolution, std::move(rgba));
  texture->repeat = false;  // one copy over the whole terrain: clamp so the edges do not bleed
  return texture;
}

}  // namespace engine
