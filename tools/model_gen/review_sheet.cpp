/*
 * Draws models into one PNG with a small software rasteriser, so they can be judged by eye.
 * writeReviewSheet paints a checkered background, then gives each model three neighbouring cells,
 * one per view. drawModel fits the model to its cell and fills triangles with a depth test, taking
 * colours from materialLook. The canvas and the material cache are shared by all these calls.
 */
#include "tools/model_gen/review_sheet.h"

#include <stb_image_write.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace model_gen {

namespace {

struct Look {
  glm::vec3 color{0.7f};
  glm::vec3 emission{0.0f};
};

// Parsing with exceptions off yields a discarded value for a missing or malformed file, which
// leaves the default grey look. That result is cached too, so each path is read once per sheet.
Look materialLook(const std::filesystem::path& root, const std::string& assetPath,
                  std::map<std::string, Look>& cache) {
  auto it = cache.find(assetPath);
  if (it != cache.end()) return it->second;
  Look look;
  std::ifstream in(root / assetPath);
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_discarded() && j.is_object()) {
    if (j.contains("color") && j["color"].is_array() && j["color"].size() >= 3)
      look.color = {j["color"][0].get<float>(), j["color"][1].get<float>(), j["color"][2].get<float>()};
    if (j.contains("emission") && j["emission"].is_array() && j["emission"].size() >= 3)
      look.emission = {j["emission"][0].get<float>(), j["emission"][1].get<float>(),
                       j["emission"][2].get<float>()};
    // Textured materials read brighter than their tint alone.
    if (j.contains("texture")) look.color = glm::min(look.color * 1.4f, glm::vec3(1));
  }
  cache[assetPath] = look;
  return look;
}

// Pixels are stored row by row: pixel (x, y) is entry y * w + x in `depth` and starts at three
// times that in `rgb`.
struct Canvas {
  int w, h;
  std::vector<uint8_t> rgb;
  std::vector<float> depth;
};

void drawModel(Canvas& cv, int x0, int y0, int size, const Model& model, const glm::mat3& view,
               const std::filesystem::path& root, std::map<std::string, Look>& cache) {
  // Bounds are measured after rotation, so the fit follows the outline seen in this view.
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const auto& part : model.parts)
    for (const auto& p : part.mesh.positions) {
      glm::vec3 q = view * p;
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  // One scale for both axes keeps proportions, and the factor leaves a margin: a model 2 wide and
  // 1 high gets a span of 2.2 and fills about 91% of the cell's width.
  float span = std::max(hi.x - lo.x, hi.y - lo.y) * 1.1f;
  glm::vec3 mid = (lo + hi) * 0.5f;
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.7f, -0.6f));
  // Clearing the whole depth buffer is harmless to earlier views, whose colours are already stored
  // in their own cells.
  std::fill(cv.depth.begin(), cv.depth.end(), 1e30f);
  for (const auto& part : model.parts) {
    Look look = materialLook(root, part.material, cache);
    const ModelMesh& m = part.mesh;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
      glm::vec3 s[3], shade[3];
      for (int k = 0; k < 3; ++k) {
        uint32_t i = m.indices[t * 3 + k];
        glm::vec3 q = view * m.positions[i];
        // Screen: x right, y down; depth grows away from the viewer (view looks along +z).
        s[k] = {x0 + (0.5f + (q.x - mid.x) / span) * size, y0 + (0.5f - (q.y - mid.y) / span) * size, q.z};
        glm::vec3 n = view * m.normals[i];
        // Normal and light are turned by the same rotation, so the light stays fixed to the model
        // and a surface is equally bright in all three views.
        float lambert = std::max(0.0f, glm::dot(n, view * light));
        // The constant term keeps unlit sides visible. A fully lit surface reaches 1.15 times its
        // colour, hence the cap at 1.
        shade[k] = glm::min(glm::vec3(m.colors[i]) * look.color * (0.35f + 0.8f * lambert) + look.emission,
                            glm::vec3(1));
      }
      // Back faces (seen from behind) are skipped, as the game culls them.
      float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
      // The sign of the doubled screen area tells which way the triangle faces. Skipping zero as
      // well keeps the divisions by `area` below valid.
      if (area <= 0) continue;
      // Limiting the pixel range to this cell keeps a triangle from spilling into the neighbouring
      // views.
      int minX = std::max(x0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
      int maxX = std::min(x0 + size - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
      int minY = std::max(y0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
      int maxY = std::min(y0 + size - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
      for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
          float px = x + 0.5f, py = y + 0.5f;
          // Each weight is the sub-triangle opposite one corner divided by the whole. They sum to
          // 1, and a negative one means the pixel centre lies outside.
          float w0 = ((s[2].x - s[1].x) * (py - s[1].y) - (s[2].y - s[1].y) * (px - s[1].x)) / area;
          float w1 = ((s[0].x - s[2].x) * (py - s[2].y) - (s[0].y - s[2].y) * (px - s[2].x)) / area;
          float w2 = 1.0f - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
          size_t at = static_cast<size_t>(y) * cv.w + x;
          // The nearest surface wins; at equal depth the one drawn first stays.
          if (z >= cv.depth[at]) continue;
          cv.depth[at] = z;
          glm::vec3 c = w0 * shade[0] + w1 * shade[1] + w2 * shade[2];
          // Shading is done in linear light and encoded for display here: a channel of 0.5 becomes
          // 0.73 and is stored as 186.
          for (int ch = 0; ch < 3; ++ch)
            cv.rgb[at * 3 + ch] = static_cast<uint8_t>(
                std::lround(255.0f * std::pow(glm::clamp(c[ch], 0.0f, 1.0f), 1.0f / 2.2f)));
        }
    }
  }
}

}  // namespace

bool writeReviewSheet(const std::vector<const Model*>& models, const std::filesystem::path& root,
                      const std::filesystem::path& png, int cell) {
  const int perRow = 2;
  // Rounds up, so five models take three rows.
  const int rows = (static_cast<int>(models.size()) + perRow - 1) / perRow;
  Canvas cv{cell * 3 * perRow, cell * rows, {}, {}};
  cv.rgb.assign(static_cast<size_t>(cv.w) * cv.h * 3, 0);
  cv.depth.assign(static_cast<size_t>(cv.w) * cv.h, 1e30f);
  for (int y = 0; y < cv.h; ++y)
    for (int x = 0; x < cv.w; ++x) {
      // Alternating shades mark where one view ends and the next begins.
      bool alt = ((x / cell) + (y / cell)) % 2 == 0;
      for (int ch = 0; ch < 3; ++ch) cv.rgb[(static_cast<size_t>(y) * cv.w + x) * 3 + ch] = alt ? 52 : 44;
    }
  // Views as rotations of the model into screen space (x right, y up, z into the screen).
  // The engine's models face +Z, so the front view looks back along -Z.
  const glm::mat3 front = glm::mat3(glm::rotate(glm::mat4(1), glm::radians(180.0f), glm::vec3(0, 1, 0)));
  const glm::mat3 side = glm::mat3(glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 1, 0)));
  // The right-hand rotation applies first: the model turns about Y and is then tilted about X.
  const glm::mat3 quarter = glm::mat3(glm::rotate(glm::mat4(1), glm::radians(-25.0f), glm::vec3(1, 0, 0)) *
                                      glm::rotate(glm::mat4(1), glm::radians(140.0f), glm::vec3(0, 1, 0)));
  std::map<std::string, Look> cache;
  for (size_t i = 0; i < models.size(); ++i) {
    // Columns advance by three per model, so index 3 starts at column 3 of row 1.
    int col = static_cast<int>(i % perRow) * 3, row = static_cast<int>(i / perRow);
    const glm::mat3 views[3] = {front, side, quarter};
    for (int v = 0; v < 3; ++v)
      drawModel(cv, (col + v) * cell, row * cell, cell, *models[i], views[v], root, cache);
  }
  // The error code overload keeps a failed directory creation from throwing; the result then
  // depends on whether the image itself can be written.
  std::error_code ec;
  std::filesystem::create_directories(png.parent_path(), ec);
  // Rows are tightly packed, so the stride is three bytes times the width.
  return stbi_write_png(png.string().c_str(), cv.w, cv.h, 3, cv.rgb.data(), cv.w * 3) != 0;
}

}  // namespace model_gen
